// slurp_manpage FILE: writes the game's man page, from the command line's option table.
#include <cstdio>

#include "app/AppOptions.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: slurp_manpage FILE\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string page = Slurp::App::ManPage();
    const bool ok = std::fwrite(page.data(), 1, page.size(), f) == page.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
