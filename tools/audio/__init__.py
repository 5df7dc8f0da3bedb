"""Sound and music generators (synthesised effects, MIDI tracks)."""
