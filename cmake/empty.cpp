// A folder without sources yet still builds a library.
