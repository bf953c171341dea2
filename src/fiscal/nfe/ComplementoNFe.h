#pragma once
// What the NF-e editor's lower tabs write on the note: carrier and freight,
// volumes, the free texts for the tax office and the taxpayer, the reason of
// a contingency, and the key of the note referred to. The XML build reads
// these columns; here they are read, checked and written.
#include "platform/base/Decimal.h"

#include <QString>
#include <vector>

class TConexao;
class TDados;

struct TComplementoNFe {
    int ID_TRANSPORTADOR = 0;
    QString PLACA, UFPLACA, RNTC, TIPO_FRETE;
    QString ESPECIE, MARCA;
    int QVOL = 0;
    Decimal PESOL, PESOB;
    QString OBSFISCO, OBSCONTRIBUINTE, MOTIVO_CONTIGENCIA;
};
TComplementoNFe LerComplementoNFe(TConexao& c, int nota);
// Checks the sizes and values (a Portuguese refusal raised, nothing written),
// then writes them in a write of its own.
void GravarComplementoNFe(TDados& dados, int nota, const TComplementoNFe& complemento);

// "Frete por conta de": the code stored in TIPO_FRETE and its text.
struct TOpcaoFrete {
    QString codigo, texto;
};
const std::vector<TOpcaoFrete>& OpcoesDeFrete();

// An active carrier with what a note copies from it.
struct TTransportadoraNFe {
    int CODIGO = 0;
    QString NOME, PLACA, UFPLACA, RNTC;
};
std::vector<TTransportadoraNFe> TransportadorasAtivasNFe(TConexao& c);
// The carrier of that code (CODIGO 0 when none): typing its code copies its
// plate, plate state and RNTC onto the note.
TTransportadoraNFe TransportadoraNFe(TConexao& c, int codigo);
void CopiarVeiculo(TComplementoNFe& complemento, const TTransportadoraNFe& transportadora);

// The key of the note this one refers to (the first reference row).
QString ReferenciaDaNota(TConexao& c, int nota);
// Saves the key at once, in the note's first reference row (a new row when
// none); an empty key removes it. Anything but 44 digits is refused.
void GravarReferenciaDaNota(TDados& dados, int nota, const QString& chave);
// A note of another finality than NORMAL must refer to a note.
bool FaltaReferencia(TConexao& c, int nota, const QString& finalidade);
