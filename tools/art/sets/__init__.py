"""The picture sets: each module with make(out) is run by tools.art.make_pictures in name order."""
