#pragma once
// F4 of the NF-e console without a screen: an open note deleted (its stock
// back, its number back to the counter or voided), an authorised note
// cancelled at the authority. Before anything is sent the receivables are
// checked and the boletos written off at the bank; once the authority
// confirms the cancellation, the note's row, the sale's stamp and the
// deletion of its receivables go in one write, and the stock comes back.
#include <QString>

class TDados;

class TCancelamentoNFe {
public:
    TCancelamentoNFe(TDados& dados, int nota);
    // Where this computer's certificates, the authority's CA and the schemas come from.
    void DefinirLocais(const QString& pastaCertificados, const QString& arquivoCAs, const QString& pastaEsquemas);
    // The path that fits the note's situation; true when the note changed.
    bool Executar();
    // Milliseconds between two consults of the cancelled note.
    static constexpr int EsperaEntreConsultas = 1500;

private:
    bool ExcluirAberta();
    bool Cancelar();
    TDados& d;
    int m_nota;
    QString m_pastaCertificados, m_arquivoCAs, m_pastaEsquemas;
};
