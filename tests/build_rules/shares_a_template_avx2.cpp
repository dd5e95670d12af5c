// An object the AVX2 check must refuse: besides an entry point it defines a template instance,
// which the linker would share with every other object that instantiates it.
namespace eng {

template <class T>
T twice(T v) {
    return v + v;
}
template int twice<int>(int);

namespace affine {
int drawAvx2(int v) { return twice(v); }
}  // namespace affine

}  // namespace eng
