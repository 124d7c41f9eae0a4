# Read by CMS's Polygon loader: the scoring of the testset "tests", which
# problem.xml cannot tell it. Each group scores its points times the lowest
# outcome of its tests; a group is [points, the number of its tests], in the
# order of the tests (the samples first, at 0 points). Made by jury/export.
datasets = {
    "tests": {
        "score_type": "GroupMin",
        "score_type_parameters": @PARAMETERS@,
    },
}
