# Read by CMS's Polygon loader: the scoring of the testset "tests", which
# problem.xml cannot tell it. Each group scores its points times the lowest
# outcome of its tests; a group is [points, the regular expression of its
# tests' names], the loader naming test i "%03d" % i from 0 (the samples
# first, at 0 points). Made by jury/export.
datasets = {
    "tests": {
        "score_type": "GroupMin",
        "score_type_parameters": @PARAMETERS@,
    },
}
