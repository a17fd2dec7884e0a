// The startup benchmark's baseline for the report paths: a process that links WebKit2GTK
// (as the client does) and does nothing but gtk_init_check, then exits.
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
    // Keeps the library linked whatever the linker's --as-needed does.
    if (webkit_get_major_version() == 0)
        return 3;
    return gtk_init_check(&argc, &argv) ? 0 : 1;
}
