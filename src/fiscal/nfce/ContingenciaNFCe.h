#pragma once
// Whether this terminal issues NFC-e online or in off-line contingency: the
// terminal's manual switch first, then the authority's service status. It
// also records a note's contingency and flips the terminal's manual switch.
// Nothing here raises for an ordinary failure: the log tells what happened.
#include <QString>

class TConexao;
class TLogNFCe;
class TTransmissorNFCe;

enum class TStatusEmissao { seOnline, seOffline, seContingenciaManual };

class TContingenciaNFCe {
public:
    // `ALog` may be null; `computador` is this terminal's name in VENDAS_TERMINAIS.
    TContingenciaNFCe(TConexao& AConexao, TTransmissorNFCe* ATransmissor, TLogNFCe* ALog,
                      const QString& computador = {});

    TStatusEmissao Avaliar();
    // The emission form (tpEmis) chosen by the last evaluation: 1 normal, 9 off-line.
    int TipoEmissao() const { return m_tpEmis; }
    void MarcarContingencia(int AFkNfceMaster, const QString& AMotivo, const QString& AJustificativa);
    void DefinirContingenciaManual(bool AAtiva);

    static QString StatusParaTexto(TStatusEmissao AStatus);
    static QString StatusParaTipoEmissao(TStatusEmissao AStatus);

private:
    bool ManualAtiva();
    TConexao& m_conexao;
    TTransmissorNFCe* m_transmissor;
    TLogNFCe* m_log;
    QString m_computador;
    int m_tpEmis = 1;
};
