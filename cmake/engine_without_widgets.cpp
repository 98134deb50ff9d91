// Linked with every object of the show engine and of the libraries it builds
// on, and without Qt Widgets (see CMakeLists.txt): it only has to link.
int main() { return 0; }
