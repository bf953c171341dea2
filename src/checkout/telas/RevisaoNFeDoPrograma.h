#pragma once
// Installed at start-up so that the payment screen's F7 opens the NF-e editor
// on the sale's note (and the people register on an incomplete customer).
void InstalarRevisaoNFe();
