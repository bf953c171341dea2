#pragma once
// The back office's NFC-e service: retransmits one unsent note from the XML
// stored with it, applies the authority's answer to the note's row in a
// single write, and counts attempts. Every step leaves a trace row
// (LOG_NFCE, terminal "SVC_DBG") written in a transaction of its own.
#include "fiscal/nfce/ContingenciaNFCe.h"
#include "fiscal/nfce/LogNFCe.h"
#include "fiscal/nfe/TransmissorNFCe.h"

#include <QDate>
#include <memory>

class TConexao;
class TClienteSefaz;
class TConsulta;

// What the NFC-e panel lists: the emission dates, the situations ticked (none
// ticked: every one), a series, a number and a text in the key or the
// consumer's document.
struct TFiltroPainelNFCe {
    QDate DataInicial, DataFinal;
    bool IncluiPendente = false, IncluiRejeitada = false, IncluiAutorizada = false, IncluiCancelada = false,
         IncluiDenegada = false, IncluiContingencia = false, IncluiInutilizada = false;
    int Serie = 0, Numero = 0;
    QString BuscaTexto;
};

class TServiceNFCe {
public:
    TServiceNFCe(TConexao& AConexao, std::shared_ptr<TClienteSefaz> cliente, int idUsuario = 0);

    TResultadoTransmissaoNFCe RetransmitirContingencia(int AFkNfceMaster);
    // Counts one attempt; an empty reason keeps the last one (and the last
    // status when `ACStat` is 0).
    void RegistrarTentativa(int AFkNfceMaster, int ACStat, const QString& AxMotivo);
    // What the queue does with a due note: retransmits it and counts the
    // attempt with the translated reason. True when it ended authorised.
    bool RetransmitirPelaFila(int AFkVenda, int AFkNfceMaster);

    // The panel's cards, all zero on failure: pending (recorded, open) today,
    // every note in contingency, rejected today, authorised today.
    void ContarResumo(int& APendentes, int& AContingencia, int& ARejeitadas, int& AAutorizadasHoje);
    // True when the authority answers 107.
    bool ConsultarStatusServico(int& ACStat, QString& AxMotivo);
    TResultadoTransmissaoNFCe ConsultarChave(const QString& AChave);
    // The sale's note; 0 when none or on failure.
    int CodigoMasterPorVenda(int AFkVenda);
    void CarregarPainel(TConsulta& ADataSet, const TFiltroPainelNFCe& AFiltro);
    void CarregarLog(TConsulta& ADataSet, int AFkNfceMaster);

    // The one-minute reservation of a note that the queue and every panel
    // take before sending it: false when another terminal (or the queue)
    // holds it, or it is no longer waiting to be sent. The panel may also
    // send a duplicate ('D').
    bool ReservarParaEnvio(int AFkNfceMaster, bool incluirDuplicidade);

    TLogNFCe& Log() { return m_log; }
    TContingenciaNFCe& Contingencia() { return m_contingencia; }
    TTransmissorNFCe& Transmissor() { return m_transmissor; }

private:
    struct TNota {
        int numero = 0, fkVenda = 0, tentativas = 0;
        QString chave, xml;
    };
    void Rastro(int fk, const QString& evento, const QString& detalhe);
    bool Reservar(int fk);
    void Aplicar(int fk, const TNota& nota, const TResultadoTransmissaoNFCe& r);
    TResultadoTransmissaoNFCe ConfirmarDuplicidade(int fk, const TNota& nota, const TResultadoTransmissaoNFCe& r);

    TConexao& m_conexao;
    TLogNFCe m_log;
    TTransmissorNFCe m_transmissor;
    TContingenciaNFCe m_contingencia;
};
