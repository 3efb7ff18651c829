// Entry point of the screen saver.
#include <cstdio>

int main() {
    std::puts("diradev: the screen saver window is not built yet; the game layer and tools are.");
    return 0;
}
