// The desktop program Quorvex.
#include "app/forms/startup.h"

int main(int argc, char** argv)
{
    return qvx::runDesktop(argc, argv);
}
