#pragma once
// The audit trail of the NFC-e (LOG_NFCE): every send, answer, failure,
// query, contingency decision and alert of a note, plus the service's and the
// queue's trace rows. Each row is written and committed in a transaction of
// its own, so logging never commits (nor rolls back) the caller's pending
// work, and a failure to log never interrupts a fiscal operation.
#include <QString>

class TConexao;

class TLogNFCe {
public:
    // `terminal` is this computer's name unless a writer's mark is given.
    explicit TLogNFCe(TConexao& AConexao, int idUsuario = 0, const QString& terminal = {});

    void RegistrarEnvio(int AFkNfceMaster, int AFkVenda, const QString& ATipoEmissao, const QString& AMensagem);
    void RegistrarRetorno(int AFkNfceMaster, int AFkVenda, int ACStat, const QString& AxMotivo,
                          const QString& AChave, const QString& AXmlRecebido);
    void RegistrarExcecao(int AFkNfceMaster, int AFkVenda, const QString& AMensagem);
    void RegistrarConsulta(int AFkNfceMaster, int ACStat, const QString& AxMotivo);
    void RegistrarCancelamento(int AFkNfceMaster, int AFkVenda, int ACStat, const QString& AxMotivo,
                               const QString& AJustif);
    void RegistrarInutilizacao(int ACStat, const QString& AxMotivo, const QString& AJustif);
    void RegistrarContingencia(int AFkNfceMaster, int AFkVenda, const QString& AMotivo);
    void RegistrarAlerta(int AFkNfceMaster, const QString& AMensagem);
    void RegistrarRetry(int AFkNfceMaster, int AFkVenda, int ATentativa);

    // One row as given (trace rows of the service and the queue use their
    // own mark in ID_TERMINAL and keep the text to 3,990 characters).
    struct TLinha {
        int fkNfce = 0, fkVenda = 0, cStat = 0;
        QString evento, xMotivo, mensagem, tipoEmissao, chave, xmlRecebido, terminal;
    };
    void Gravar(const TLinha& l);
    // A trace row with a writer's mark ("SVC_DBG", "FILA", ...).
    void Rastro(const QString& marca, int fkNfce, int fkVenda, const QString& evento, const QString& detalhe);

private:
    TConexao& m_conexao;
    int m_usuario;
    QString m_terminal;
};
