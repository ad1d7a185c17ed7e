// Entry point; the driver replaces this placeholder.
int main() { return 0; }
