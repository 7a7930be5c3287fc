#pragma once
// The two kinds of sale pack.

#include <cstdint>

enum class SaleType : int32_t { GLOBAL_SALE = 0, SPECIAL_OFFER = 1 };
