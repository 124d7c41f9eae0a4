"""The kattis package of a problem: written from the model and the made tests
for jury/export, and read back from a package folder for jury/check."""

# ---- writing the package ----------------------------------------------------


# ---- reading a package back -------------------------------------------------
