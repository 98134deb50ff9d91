#pragma once
// How the light-show editor lays out its list: LightEventRow fields 0-67
// and the marker id in field 68; how its adds, stops and pastes select.
#include "timeline/RowSchema.h"

namespace LightShowSchema {

timeline::RowSchema Rows();

}  // namespace LightShowSchema
