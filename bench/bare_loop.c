/* The floor a moving card can reach on X: a plain Xlib program that covers
 * the screen with a black window and moves a child window of the card's
 * size a few pixels every 25 ms, bouncing at the edges, as the saver does.
 * The server fills both windows (background pixels); the program draws
 * nothing itself and sleeps in poll() between ticks.
 *
 *   bare_loop [WIDTH HEIGHT]      (the child's size, 508x704 by default)
 *
 * Runs until killed. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>

static long long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
    int cw = argc > 2 ? atoi(argv[1]) : 508, ch = argc > 2 ? atoi(argv[2]) : 704;
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy)
        return 2;
    int screen = DefaultScreen(dpy);
    int sw = DisplayWidth(dpy, screen), sh = DisplayHeight(dpy, screen);
    XSetWindowAttributes a;
    a.background_pixel = BlackPixel(dpy, screen);
    a.override_redirect = True;
    Window black = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, sw, sh, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    a.background_pixel = WhitePixel(dpy, screen);
    Window card = XCreateWindow(dpy, black, 0, 0, cw, ch, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixel, &a);
    XMapWindow(dpy, card);
    XMapWindow(dpy, black);
    XFlush(dpy);

    int x = 0, y = 0, dx = 2, dy = 2;
    long long next = now_ms() + 25;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        long long left = next - now_ms();
        if (left > 0 && poll(&fd, 1, (int)left) > 0) {
            while (XPending(dpy)) {
                XEvent event;
                XNextEvent(dpy, &event);
            }
            continue;
        }
        next += 25;
        /* Turn before the card would leave the screen, not after. */
        if (x + dx < 0 || x + dx + cw > sw)
            dx = -dx;
        if (y + dy < 0 || y + dy + ch > sh)
            dy = -dy;
        x += dx;
        y += dy;
        XMoveWindow(dpy, card, x, y);
        XFlush(dpy);
    }
}
