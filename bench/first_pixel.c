/* Waits for the first drawing on an X screen that is not black, and prints
 * the CLOCK_MONOTONIC time it saw it ("seconds.nanoseconds"), the clock that
 * Python's time.monotonic() reads.
 *
 *   first_pixel [TIMEOUT_SECONDS]
 *
 * Prints "ready" once it listens, so that the caller starts the program only
 * then. It costs the measured program nothing: the X server reports every
 * drawing as a damage event on the root window, and only the damaged
 * rectangles are read back (through shared memory where the server offers
 * it), instead of polling the whole screen. Exit status 1 on a timeout. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

/* Brightest channel above 16 anywhere in the rectangle. */
static int lit(XImage* image, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            if ((p & 0xff) > 16 || ((p >> 8) & 0xff) > 16 || ((p >> 16) & 0xff) > 16)
                return 1;
        }
    return 0;
}

int main(int argc, char** argv) {
    double timeout = argc > 1 ? atof(argv[1]) : 60;
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "first_pixel: cannot open the display\n");
        return 2;
    }
    int damage_event, damage_error;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        fprintf(stderr, "first_pixel: the server has no DAMAGE extension\n");
        return 2;
    }
    int screen = DefaultScreen(dpy);
    Window root = RootWindow(dpy, screen);
    int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
    XDamageCreate(dpy, root, XDamageReportRawRectangles);

    /* One shared image of the whole screen; rectangles are read into its corner. */
    XShmSegmentInfo shm = {0};
    XImage* image = NULL;
    if (XShmQueryExtension(dpy)) {
        image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap,
                                NULL, &shm, width, height);
        shm.shmid =
            shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
        shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
        shm.readOnly = False;
        XShmAttach(dpy, &shm);
        shmctl(shm.shmid, IPC_RMID, NULL); /* gone once both sides detach */
    }
    XSync(dpy, False);
    printf("ready\n");
    fflush(stdout);

    double deadline = now() + timeout;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type != damage_event + XDamageNotify)
                continue;
            XDamageNotifyEvent* d = (XDamageNotifyEvent*)&event;
            int x = d->area.x, y = d->area.y, w = d->area.width, h = d->area.height;
            if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height)
                continue;
            double seen = now();
            int found;
            if (image) {
                XImage part = *image;
                /* The server packs the rectangle's rows for its own width. */
                part.width = w;
                part.height = h;
                part.bytes_per_line = (w * part.bits_per_pixel + part.bitmap_pad - 1) /
                                      part.bitmap_pad * (part.bitmap_pad / 8);
                XShmGetImage(dpy, root, &part, x, y, AllPlanes);
                found = lit(&part, w, h);
            } else {
                XImage* part = XGetImage(dpy, root, x, y, w, h, AllPlanes, ZPixmap);
                found = part && lit(part, w, h);
                if (part)
                    XDestroyImage(part);
            }
            if (found) {
                printf("%.6f\n", seen);
                return 0;
            }
        }
        int left = (int)((deadline - now()) * 1000);
        if (left <= 0)
            return 1;
        poll(&fd, 1, left);
    }
}
