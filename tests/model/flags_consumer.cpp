// A consumer of the model's inline step code that takes its headers but not its target: it must
// not compile (built only by the test that expects exactly that).
#include "model/run_step.h"

int main() {
    return velantor::RoundToPixel(0.5L);
}
