#pragma once
// F3 of the MDF-e editor: the company, route, plate and payment checks,
// then the send. Before sending it asks whether an earlier send without an
// answer was authorised; when the authority is out, or the last send got no
// answer, the operator waits, sends normally again (the same key) or issues
// off-line (a number sent without an answer is then kept pending and the
// manifest takes a new one). An off-line manifest (situation 'O') is sent
// later with the same key, or redone with the same key after a refusal.
// After each normal authorisation the pending numbers are resolved.
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/DmMDFe.h"

#include <QDateTime>
#include <QString>

class TConexao;
struct TResultadoEnvioDFe;

class TTransmissaoMDFe {
public:
    TTransmissaoMDFe(TConexao& conexao, TComponenteMDFe componente, int codigo, int usuario);
    // "F3 · Transmitir": the pre-checks, then TransmitirMDFe. False when
    // a check stopped it (nothing sent).
    bool Transmitir();
    void TransmitirMDFe();
    bool Transmitindo() const { return m_transmitindo; }

    // The trimmed upper-cased route states equal to the start or end state, once each, joined by ", ".
    static QString UFsRepetidasNoPercurso(const QStringList& percurso, const QString& ufInicio, const QString& ufFim);
    // The note of an off-line manifest whose authority is still down.
    static QString NotaDoPrazo(const QDateTime& agora, const QDateTime& base);

private:
    struct TLinha;
    TLinha Ler() const;
    bool ConferirEmpresa(const TLinha& l);
    bool ConferirPercurso(const TLinha& l);
    bool ConferirPlaca(const TLinha& l);
    bool ConferirPagamento(const TLinha& l);
    bool EscolherFormaEmissao(const TLinha& l, TFormaEmissao& forma);
    bool TrocarNumeroPendente(const TLinha& l);
    void EnviarNovo(const TLinha& l);
    void EmitirOffline(const TLinha& l);
    void TransmitirContingencia(const TLinha& l);
    void TratarResultadoEnvio(const TLinha& l, const TResultadoEnvioDFe& r);
    void AplicarAutorizacao(const TLinha& l, const TResultadoEnvioDFe& r);
    void RegularizarPendentes(const TLinha& l);
    void Imprimir(const QByteArray& xml, const QString& pasta);

    TConexao& m_conexao;
    TComponenteMDFe m_comp;
    int m_codigo, m_usuario;
    bool m_transmitindo = false;
};
