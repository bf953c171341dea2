#pragma once
// The NF-e editor's "F3 · Transmitir" without a screen: the note turned into
// its signed document, stored before it leaves, sent synchronously, and the
// authority's answer applied to NFE_MASTER (authorised, late, denied,
// duplicity, already cancelled, number already voided, refused, or no
// answer, which is consulted before giving up). Every dialog goes through
// the dialog routines, every step to the "NFe" log.
#include "fiscal/nfe/MontagemXMLNFe.h"
#include "fiscal/nfe/TransmissorNFCe.h"

#include <QString>
#include <functional>
#include <memory>

class TDados;
class TComponenteNFe;
class TTransmissaoNFe;

// The editor's contingency steps (choice of the emission type, emission
// without prior authorisation, sending a note issued in contingency, settling
// pending numbers). Without them installed a note goes out the normal way.
class IContingenciaEditorNFe {
public:
    virtual ~IContingenciaEditorNFe() = default;
    // False: the user chose to wait.
    virtual bool EscolherContingencia(TTransmissaoNFe&, TFormaEmissaoNFe& forma) {
        forma = TFormaEmissaoNFe();
        return true;
    }
    virtual void EmitirEmContingencia(TTransmissaoNFe&) {}
    virtual void TransmitirNotaEmContingencia(TTransmissaoNFe&) {}
};
void DefinirContingenciaEditorNFe(std::shared_ptr<IContingenciaEditorNFe> contingencia);

// The e-mail of an authorised note (the e-mail window), installed by the
// screens at start-up; without it nothing is mailed.
using TEnvioEmailNFe = std::function<void(int codigoNota)>;
void DefinirEnvioEmailNFe(TEnvioEmailNFe envio);

// The company's NF-e component as the editor (or the console) configures it;
// null when the company has no NF-e parameters. Raises when the certificate
// cannot be opened.
std::unique_ptr<TComponenteNFe> ComponenteNFeDaEmpresa(TDados& dados, int empresa, bool console,
                                                       const QString& pastaCertificados, const QString& arquivoCAs,
                                                       const QString& pastaEsquemas);

// Notes of this program whose send went without answer and whose mark
// (ENVIO_SEM_RESPOSTA) failed to be written: the number went out and may be
// authorised, so the contingency dialog counts it as pending all the same.
void LembrarEnvioSemRespostaNaoMarcado(int codigo, bool naoMarcado);
bool EnvioSemRespostaNaoMarcado(int codigo);

// EnviarNFe's results.
enum class TResultadoEnvioNFe { Autorizada = 0, RespostaFinal = 1, Recusada = 2, SemResposta = 3 };

class TTransmissaoNFe {
public:
    TTransmissaoNFe(TDados& dados, int codigo);
    ~TTransmissaoNFe();
    // Where this computer's certificates, the authority's CA and the schemas come from.
    void DefinirPastaCertificados(const QString& pasta) { m_pastaCertificados = pasta; }
    void DefinirArquivoCAs(const QString& arquivo) { m_arquivoCAs = arquivo; }
    void DefinirPastaEsquemas(const QString& pasta) { m_pastaEsquemas = pasta; }

    // The command. Refusals and failures of the build raise with the message.
    void Transmitir();
    // The editor closes itself after a denial, a final duplicity, cStat 101 or 563.
    bool FecharEditor() const { return m_fechar; }
    QString PdfDanfe() const { return m_pdf; }
    QString Situacao() const;

    // What the contingency steps read and set.
    TFormaEmissaoNFe Forma;
    bool TransmissaoRecusada = false;
    bool ConsultaSemResposta = false;
    int Codigo() const { return m_codigo; }
    int Numero() const { return m_numero; }
    const QString& Chave() const { return m_chave; }
    TDados& Dados() { return d; }
    TComponenteNFe* Componente() { return m_componente.get(); }
    const QByteArray& XmlAssinado() const { return m_xml; }
    // The note given back to the editor to be saved before the next send.
    bool PrecisaGravar = false;
    // The note's stored signed XML loaded into the component, as it was sent
    // (or issued); false when there is none.
    bool CarregarXmlGuardado();
    // The note built and signed again from its current rows, with `Forma`.
    void Remontar();

    TResultadoEnvioNFe EnviarNFe(int& cStat);
    // After an authorisation: the numbers left without answer before a
    // contingency are settled with this component and the summary shown.
    void ResolverNumerosPendentes();
    // After a failed send: true when the key turned out authorised and was stored.
    bool RecuperarNFePorConsulta();

private:
    struct TNota {
        int numero = 0, empresa = 0;
        QString situacao, chave, xml;
    };
    TNota LerNota() const;
    bool Configurar(const TNota& n);
    void Montar(const TNota& n);
    void ExigirNaturezaDaOperacao(int cfop);
    bool RecuperarEnvioAnterior(const TNota& n);
    bool ConsultarAutorizacao();
    void Gravar(const QString& sets, const std::function<void(class TConsulta&)>& preencher);
    void GuardarAutorizada(const QString& chave, const QString& xml, const QString& protocolo, bool manterHora);
    void TratarAutorizacao(const TResultadoTransmissaoNFCe& r);
    void TratarRecusaDefinitiva(const TResultadoTransmissaoNFCe& r);
    void TratarDenegacao(const TResultadoTransmissaoNFCe& r);
    void TratarDenegacaoDaConsulta(const TResultadoTransmissaoNFCe& r);
    void TratarDuplicidade(const TResultadoTransmissaoNFCe& r);
    void RecuperaNFe();
    void MarcarSituacao(const QString& situacao, const QString& motivo);
    void MostrarRejeicao(int cStat, const QString& motivo);
    void GerarPdf(const QString& xml);
    TTransmissorNFCe Transmissor() const;

    TDados& d;
    int m_codigo;
    QString m_pastaCertificados, m_arquivoCAs, m_pastaEsquemas;
    std::unique_ptr<TComponenteNFe> m_componente;
    TNFe m_nfe;
    QByteArray m_xml;
    QString m_chave;
    int m_numero = 0;
    bool m_fechar = false;
    QString m_pdf;
    TReferenciaDevolucao m_devolucao;
    int m_consultaCStat = 0;
    bool m_denegadaNaConsulta = false;   // the recovery query found the note denied (and it was marked so)
};
