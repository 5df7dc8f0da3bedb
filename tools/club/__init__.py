"""The level map's screen file generator."""
