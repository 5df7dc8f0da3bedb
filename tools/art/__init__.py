"""Picture generators: the drawing style, footprints and the people rig shared by the picture sets."""
