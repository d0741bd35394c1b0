// The window's accelerator picture (assets/accelerator.png) as its PNG file's bytes, compiled in
// at build time, so that the worksheet has it in every build without reading a file or a toolkit.
#pragma once

#include <string_view>

namespace velantor::material {

extern const std::string_view kAcceleratorPng;

} // namespace velantor::material
