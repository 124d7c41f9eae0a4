// empty: the least a program start can cost, linked as the programs are,
// for bench/startup to measure a judging run against.
int main() { return 0; }
