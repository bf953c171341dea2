#include "ui/reports/PaginaPainel.h"

TGanchosPainel& GanchosPainel() {
    static TGanchosPainel ganchos;
    return ganchos;
}
