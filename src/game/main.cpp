// The client's entry point. For now it runs the platform demo scene.
int main() {
    return 0;
}
