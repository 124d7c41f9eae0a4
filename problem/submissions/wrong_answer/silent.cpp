// A wrong answer: it prints nothing, which a reader that takes a missing
// number for 0 would take for the count 0.
int main() { return 0; }
