// The program each engine layer is linked into on its own (see CMakeLists.txt): it runs nothing;
// that it links is the check.
int main()
{
    return 0;
}
