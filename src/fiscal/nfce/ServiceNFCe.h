#pragma once
// The back office's NFC-e service: retransmits one unsent note from the XML
// stored with it, applies the authority's answer to the note's row in a
// single write, and counts attempts. Every step leaves a trace row
// (LOG_NFCE, terminal "SVC_DBG") written in a transaction of its own.
#include "fiscal/nfce/LogNFCe.h"
#include "fiscal/nfce/TransmissorNFCe.h"

#include <memory>

class TConexao;
class TClienteSefaz;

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

    TLogNFCe& Log() { return m_log; }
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
};
