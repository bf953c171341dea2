#pragma once
// F3 of the road CT-e editor: sends the CT-e and copes with an authority
// that does not answer. Before sending it checks whether an earlier send
// was authorised; it asks the authoriser's status and, when it is out or
// the last send got no answer, lets the operator wait, send normally again,
// use the state's SVC or issue off-line; a number sent without an answer is
// kept pending when the CT-e goes out under another emission type; an
// off-line CT-e is transmitted later with the same key; after each normal
// authorisation the pending numbers are resolved.
#include "fiscal/rules/RegrasContingenciaDFe.h"

#include <QDateTime>
#include <QString>
#include <functional>

class TConexao;
class TComponenteCTe;
struct TResultadoEnvioDFe;

// Prints the DACTE of an authorised or off-line CT-e (the DACTE layout fills it at start-up).
using TImpressaoDACTe = std::function<void(const QByteArray& xml, const QString& pastaPdf)>;
void DefinirImpressaoDACTe(TImpressaoDACTe f);

class TTransmissaoCTe {
public:
    TTransmissaoCTe(TConexao& conexao, TComponenteCTe& componente, int codigo);
    // The whole F3 flow; every outcome ends in one dialog. Exceptions of
    // the engine reach the caller after the end-of-flow reset.
    void Transmitir();
    bool Transmitindo() const { return m_transmitindo; }

private:
    struct TLinha;
    TLinha Ler() const;
    bool EscolherFormaEmissao(const TLinha& l, TFormaEmissao& forma);
    bool PedirMotivoDaContingencia(const TLinha& l);
    bool TrocarNumeroPendente(const TLinha& l);
    void EnviarNovo(const TLinha& l, TFormaEmissao forma);
    void EmitirOffline(const TLinha& l);
    void TransmitirContingencia(const TLinha& l);
    bool RefazerXmlOffline(const TLinha& l);
    void TratarResultadoEnvio(const TLinha& l, const TResultadoEnvioDFe& r, TFormaEmissao forma);
    void AplicarAutorizacao(const TResultadoEnvioDFe& r);
    void RegularizarPendentes();
    void Gravar(const QString& sets, const std::function<void(class TConsulta&)>& preencher);

    TConexao& m_conexao;
    TComponenteCTe& m_comp;
    int m_codigo;
    TFormaEmissao m_forma = TFormaEmissao::teNormal;
    QDateTime m_dhContingencia;
    QString m_motivo;
    bool m_transmitindo = false;
};
