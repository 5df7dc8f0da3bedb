"""The level tool: the level files and shared definitions made from the level table."""
