#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"

int CreateEiFromFrames(const hs::UIDRef&, const hs::UIDList&, int, int, int) { return 0; }

int GetServerEiType(int) { return 0; }

int GetServerEiTypeValue(int) { return 0; }
