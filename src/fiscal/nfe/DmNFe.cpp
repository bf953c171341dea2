/*
 * Carries out the fiscal work of NF-e and NFC-e against the tax authority: cancelling, correction
 * letters and other events, voiding of numbers, recovery of an authorised note, document
 * distribution and registry queries. An operation that talks to the authority works with a
 * component from Configurar (settings, certificate, client, schema folder), sends its request
 * through it and checks that the answer belongs to that request. GravarRetorno updates the note's
 * row only after such a check has passed. Once the authority has accepted something, a failure to
 * write a file or print is logged and does not undo the result. Removing an open note joins these
 * pieces: the last number of the series goes back to the counter, another one is voided through
 * Inutilizar. The methods share the connection, transaction and company held in d, and
 * m_destinatarioPreparado, which carries one prepared component to the next recipient send.
 */
#include "fiscal/nfe/DmNFe.h"

#include "platform/fiscal/DistribuicaoDFe.h"
#include "platform/fiscal/ChaveAcesso.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/Rede.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/nfe/FaturaNFe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/Danfe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/ProcNFe.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QRegularExpression>

namespace {
// Log categories: kNFe marks the removal of open notes, kFiscal the exchanges with the authority.
const QString kNFe = QStringLiteral("NFe");
const QString kFiscal = QStringLiteral("Fiscal");
const QString kCRLF = QStringLiteral("\r\n");

// Blanks and the punctuation of a formatted document: ( ) , - . /
QString SemPontuacao(const QString& s) {
    // Works on a copy, so the caller's text stays as typed: "12.345/67-8" becomes "12345678".
    // Characters outside the list, letters included, are kept.
    QString r = s;
    r.remove(QRegularExpression(QStringLiteral("[\\s(),\\-./]")));
    return r;
}

// What the component reads from a note loaded for an event.
struct TNotaCarregada {
    // An empty chave is how callers learn that no note was found in the XML. nProt stays empty
    // when the XML carries no protocol.
    QString chave, nProt, cnpj, cpf;
    QByteArray xml;
};

// Reads the key, issuer and protocol out of a stored note, with or without its protocol around it,
// since infNFe and infProt are searched for from the root. Blank text or a document without infNFe
// gives back a note with only xml filled, and CancelaNFe turns that into an error.
TNotaCarregada CarregarNota(const QString& xml) {
    TNotaCarregada n;
    n.xml = xml.toUtf8();
    if (xml.trimmed().isEmpty()) return n;
    TDocXml doc = LerXmlSeguro(n.xml);
    xmlNode* raiz = RaizXml(doc.get());
    xmlNode* inf = BuscarXml(raiz, "infNFe");
    if (!inf) return n;
    // The Id attribute is the access key with "NFe" in front, so the first three characters are
    // dropped: "NFe35..." gives "35...".
    n.chave = AtributoXml(inf, "Id").mid(3);
    xmlNode* emitente = FilhoXml(inf, "emit");
    n.cnpj = TextoDe(emitente, "CNPJ").trimmed();
    n.cpf = TextoDe(emitente, "CPF").trimmed();
    // The key the authority wrote in the protocol takes precedence over the one derived from the
    // Id. An empty chNFe leaves the derived key in place.
    if (xmlNode* prot = BuscarXml(raiz, "infProt")) {
        const QString chProt = TextoDe(prot, "chNFe").trimmed();
        if (!chProt.isEmpty()) n.chave = chProt;
        n.nProt = TextoDe(prot, "nProt").trimmed();
    }
    return n;
}

// What in a voiding answer is not the request's: empty when it is about this
// very request. A status that voids (102) or says the range was voided
// before (256, 563) must name the request's fields; a refusal may omit them.
QString DivergenciaDaInutilizacao(const TRespostaSefaz& r, const TInutilizacaoNFe& i) {
    // The root name comes first: with another kind of answer, comparing the fields below would
    // mean nothing.
    if (r.raiz != QLatin1String("retInutNFe")) return QStringLiteral("resposta %1 a uma inutilizacao").arg(r.raiz);
    TDocXml doc = LerXmlSeguro(r.xml);
    xmlNode* inf = BuscarXml(RaizXml(doc.get()), "infInut");
    // For these three codes an absent field counts as a divergence, because Inutilizar treats each
    // of them as success.
    const bool exigir = r.cStat == 102 || r.cStat == 256 || r.cStat == 563;
    QStringList d;
    // Adds one entry to d for each field that disagrees. With numero true the values are compared
    // as numbers, so "001" matches "1". The isEmpty test is needed because empty text converts to
    // 0 and would otherwise match a requested series 0.
    auto conferir = [&](const char* campo, const QString& pedido, bool numero) {
        xmlNode* no = FilhoXml(inf, campo);
        if (!no) {
            if (exigir) d << QStringLiteral("sem %1").arg(QLatin1String(campo));
            return;
        }
        const QString valor = TextoXml(no).trimmed();
        const bool igual = numero ? valor.toLongLong() == pedido.toLongLong() && !valor.isEmpty() : valor == pedido;
        if (!igual) d << QStringLiteral("%1 %2 (pedido %3)").arg(QLatin1String(campo), valor, pedido);
    };
    conferir("tpAmb", QString::number(i.tpAmb), true);
    conferir("cUF", i.cUF, true);
    // i.ano holds two digits at this point, so 2025 was requested as 25 and the answer must say 25
    // as well.
    conferir("ano", QString::number(i.ano), true);
    // Compared as text, so leading zeros count and must be the same on both sides.
    conferir("CNPJ", i.CNPJ, false);
    conferir("mod", i.mod, true);
    conferir("serie", QString::number(i.serie), true);
    conferir("nNFIni", QString::number(i.nNFIni), true);
    conferir("nNFFin", QString::number(i.nNFFin), true);
    // With nothing collected the join gives an empty string, which the caller reads as "this
    // answer is ours".
    return d.join(QStringLiteral("; "));
}

// The request with its answer, kept whole in the voiding folder; a failure
// to write it is logged (the authority has voided the range all the same).
void GuardarProcInutilizacao(const QString& pasta, const TInutilizacaoNFe& i, const QByteArray& pedido,
                             const QByteArray& resposta) {
    // Exceptions derived from std::exception stop here, so the caller can still report the range
    // as voided when the disk refuses the file.
    try {
        // Without a configured folder the file goes to NFE/Inutilizacao under the program's own
        // folder.
        const QString destino = pasta.trimmed().isEmpty() ? PastaDoPrograma::Arquivo(QStringLiteral("NFE/Inutilizacao")) : pasta;
        if (!QDir().mkpath(destino)) throw Excecao(QStringLiteral("a pasta %1 não pôde ser criada").arg(destino));
        // The file is named after the request's Id without its first two characters, so voiding
        // another range does not overwrite this file.
        QFile f(QDir(destino).filePath(InutilizacaoNFe::Id(i).mid(2) + QStringLiteral("-procInutNFe.xml")));
        if (!f.open(QIODevice::WriteOnly) || f.write(ProcNFe::MontarInutilizacao(pedido, resposta)) < 0)
            throw Excecao(QStringLiteral("o arquivo %1 não pôde ser gravado").arg(f.fileName()));
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("inutilizacao homologada sem o XML na pasta"), MensagemDaExcecao(e));
    }
}

// Maps a document type to its master table. The match is exact and case-sensitive, and another
// name gives an empty string, which GravarRetorno takes as nothing to write.
QString Tabela(const QString& Tipo) {
    return Tipo == QLatin1String("NFe") ? QStringLiteral("NFE_MASTER")
           : Tipo == QLatin1String("NFCe") ? QStringLiteral("NFCE_MASTER")
                                          : QString();
}
}  // namespace

// The fiscal component configured for one operation.
struct TdmNFe::TComponente {
    // The settings come first because the client, the certificate and the schema folder are all
    // derived from them in Configurar.
    TConfiguracaoNFe config;
    // Shared ownership: the client is built with this same certificate, and
    // EnviarEventosDoDestinatario hands it to a second client of its own.
    std::shared_ptr<TCertificadoA1> certificado;
    std::unique_ptr<TClienteSefaz> cliente;
    QString pastaEsquemas;
};

// The certificate folder starts at the local default and is passed to AbrirCertificado each time a
// component is built.
TdmNFe::TdmNFe(TDados& dados) : d(dados), m_pastaCertificados(CertificadoLocal::PastaPadrao()) {}
// Defaulted here, after TComponente is complete, because a unique_ptr to it is a member and its
// deleter needs the full type.
TdmNFe::~TdmNFe() = default;

// Builds a new component for each call, for the current company and the given document type and
// operation. The caller owns it, so settings and certificate live as long as that one operation.
std::unique_ptr<TdmNFe::TComponente> TdmNFe::Configurar(const QString& Tipo, const QString& Evento) {
    auto c = std::make_unique<TComponente>();
    c->config = ConfiguracaoNFe::ConfiguraNFe(d.Conexao, d.idEmpresa, Tipo, Evento);
    TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(c->config);
    // A CA file set on this object overrides the configured one. The client takes cc in its
    // constructor, so the override has to come before it.
    if (!m_arquivoCAs.isEmpty()) cc.arquivoCAs = m_arquivoCAs;
    c->certificado = ConfiguracaoNFe::AbrirCertificado(c->config, m_pastaCertificados);
    c->cliente = std::make_unique<TClienteSefaz>(cc, c->certificado);
    // A schema folder set on this object wins; otherwise the folder in use is worked out from the
    // configured path.
    c->pastaEsquemas = m_pastaEsquemas.isEmpty() ? EsquemaFiscal::PastaEmUso(c->config.PathSchemas) : m_pastaEsquemas;
    return c;
}

// A write of its own: a caller's open transaction is neither joined nor
// committed by the result of an event.
void TdmNFe::GravarRetorno(const QString& Tipo, int Codigo, const QString& chave, const QString& protocolo,
                           const QString& xml, const QString& xmlCancelamento, const QString& situacao) {
    // Tipo values other than "NFe" and "NFCe" have no table here, and the method returns without
    // writing.
    const QString tabela = Tabela(Tipo);
    if (tabela.isEmpty()) return;
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        // A bound parameter cannot stand for a table name, so it is joined into the SQL text. It
        // can only be one of the two literals in Tabela, while the values themselves go in as
        // parameters.
        TConsulta q(d.Conexao,
                    "UPDATE " + tabela + " SET CHAVE=:CHAVE, PROTOCOLO=:PROTOCOLO, XML=:XML, "
                    "XML_CANCELAMENTO=:XML_CANCELAMENTO, SITUACAO=:SITUACAO, FLAG=:FLAG WHERE CODIGO=:CODIGO", &tr);
        // The key is cut to 50 characters here and the protocol to 20 below, so longer text is
        // shortened before it reaches the column.
        q.Param("CHAVE").ComoTexto(chave.left(50));
        q.Param("PROTOCOLO").ComoTexto(protocolo.left(20));
        q.Param("XML").ComoTexto(xml);
        // An empty cancellation text is stored as NULL. RecuperaNFe passes it empty, so recovering
        // a note also clears a cancellation XML left in the row.
        if (xmlCancelamento.isEmpty()) q.Param("XML_CANCELAMENTO").Nulo();
        else q.Param("XML_CANCELAMENTO").ComoTexto(xmlCancelamento);
        q.Param("SITUACAO").ComoTexto(situacao);
        q.Param("FLAG").ComoTexto(QStringLiteral("N"));
        q.Param("CODIGO").ComoInteiro(Codigo);
        q.Executar();
    });
}

// ---------------------------------------------------------------- cancellation

bool TdmNFe::CancelaNFe(const QString& XML, const QString& Justificativa, int Codigo, const QString& Tipo,
                        const QString& Situacao) {
    // Counts the characters left after trimming, so 14 letters followed by spaces are refused. The
    // test stands before the try, so its message reaches the user without the "Falha técnica"
    // prefix added below.
    if (Justificativa.trimmed().size() < 15)
        throw Excecao(QStringLiteral("A justificativa de cancelamento deve ter no mínimo 15 caracteres."));
    // Everything from here on, refusals by the authority included, leaves as one exception with
    // the same prefix. The method returns true or throws; it does not return false.
    try {
        auto comp = Configurar(Tipo, QStringLiteral("CANCELAMENTO"));
        const TNotaCarregada nota = CarregarNota(XML);
        // CarregarNota signals unusable XML only through an empty key, so this test must come
        // before the event is filled in.
        if (nota.chave.isEmpty()) throw Excecao(QStringLiteral("Não foi possível carregar o XML para cancelamento."));
        TEventoNFe e;
        e.tipo = TTipoEventoNFe::Cancelamento;
        e.tpAmb = comp->config.tpAmb;
        e.CNPJ = nota.cnpj;
        // The author of the event is identified by one document: the CPF is used only when the
        // note has no CNPJ.
        e.CPF = nota.cnpj.isEmpty() ? nota.cpf : QString();
        e.chNFe = nota.chave;
        e.dhEvento = Relogio::Agora();
        // The same sequence number 1 is expected back when the answer is judged below; the two
        // have to change together.
        e.nSeqEvento = 1;
        e.nProt = nota.nProt;
        e.xJust = Justificativa;
        TDocXml lote = EventoNFe::MontarAssinado({e}, 1, *comp->certificado, comp->pastaEsquemas);
        // Serialised once: these exact bytes are sent and later joined with the answer for the
        // row, so the stored event carries the signature that was transmitted.
        const QByteArray envio = XmlDoDocumento(lote.get());
        TRespostaSefaz r;
        try {
            // Only a communication failure is replaced by the short "try again" message. Other
            // exceptions go to the outer handler with their own text.
            r = comp->cliente->EnviarEvento(envio);
        } catch (const ErroComunicacaoSefaz&) {
            throw Excecao(QStringLiteral("Erro de Comunicação com a SEFAZ. Tente novamente."));
        }
        // The answer is judged against the key, event type, sequence and environment just sent, so
        // a reply about another event is not taken for this one.
        const TJulgamentoSefaz j = JulgamentoSefaz::Evento(r, nota.chave, QStringLiteral("110111"), 1, e.tpAmb);
        const int cStat = j.cStat;
        // Both conditions must hold before the row is touched; anything else goes on to the
        // refusals below. When the answer leaves out the key, the key of the loaded note is
        // stored.
        if (j.desfecho == TDesfechoSefaz::EventoRegistrado && (cStat == 135 || cStat == 155)) {
            // The note keeps its own authorisation; the event is kept with
            // the authority's answer beside it.
            GravarRetorno(Tipo, Codigo, j.protocolo.chNFe.isEmpty() ? nota.chave : j.protocolo.chNFe, nota.nProt, XML,
                          QString::fromUtf8(ProcNFe::MontarEvento(envio, j.protocolo.xml)), Situacao);
            LogInfo(kFiscal, QStringLiteral("cancelamento homologado"),
                    QStringLiteral("%1 codigo %2 chave %3 protocolo do evento %4")
                        .arg(Tipo).arg(Codigo).arg(nota.chave, j.protocolo.nProt));
            return true;
        }
        // An expired deadline gets its own text, because the user then needs another document
        // rather than another attempt. The 30 minutes are mentioned only for NFC-e.
        if (cStat == 501) {
            if (Tipo == QLatin1String("NFCe"))
                throw Excecao(QStringLiteral("O prazo legal para cancelamento de NFCe (30 minutos) expirou.") + kCRLF +
                              QStringLiteral("Para estornar essa venda, realize uma NFe de Devolução."));
            throw Excecao(QStringLiteral("O prazo legal para cancelamento desta NF-e expirou.") + kCRLF +
                          QStringLiteral("Para desfazer a operação, emita uma NF-e de Devolução."));
        }
        // A divergence takes the place of the authority's reason: when the answer does not fit the
        // request, its reason would mislead.
        const QString motivo = j.divergencia.isEmpty() ? j.xMotivo : j.divergencia;
        throw Excecao(QStringLiteral("Rejeição SEFAZ: %1 - %2").arg(cStat).arg(motivo));
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("Falha técnica no Cancelamento: ") + MensagemDaExcecao(e));
    }
}

// ---------------------------------------------------------------- events

TRespostaSefaz TdmNFe::EnviarEventos(std::vector<TEventoNFe> eventos, const QString& Tipo, QByteArray* envio) {
    // Sends events the caller has already filled in and returns the raw answer, so judging it and
    // recording the result are left to the caller. The vector is taken by value, and the
    // environment is set on the copy.
    auto comp = Configurar(Tipo, QStringLiteral("EVENTO"));
    for (TEventoNFe& e : eventos) e.tpAmb = comp->config.tpAmb;
    TDocXml lote = EventoNFe::MontarAssinado(eventos, 1, *comp->certificado, comp->pastaEsquemas);
    const QByteArray xml = XmlDoDocumento(lote.get());
    // Optional output: the exact signed bytes sent, which a caller needs to join the event with
    // its answer. It is filled before sending, so it is available even if the send throws.
    if (envio) *envio = xml;
    return comp->cliente->EnviarEvento(xml);
}

void TdmNFe::PrepararEventosDoDestinatario() {
    // Dropped before the new one is built: if Configurar throws, no older component remains to be
    // used by mistake in the next send.
    m_destinatarioPreparado.reset();
    // Settings or certificate problems surface here, ahead of the send that will use this
    // component.
    m_destinatarioPreparado = Configurar(QStringLiteral("NFe"), QStringLiteral("EVENTO"));
}

// Moving the prepared component out empties the member at once, so it is spent even if signing or
// sending then fails. Without a prepared one, the method configures its own.
TRespostaSefaz TdmNFe::EnviarEventosDoDestinatario(std::vector<TEventoNFe> eventos, QByteArray* envio) {
    // The one prepared serves this send only.
    auto comp = m_destinatarioPreparado ? std::move(m_destinatarioPreparado) : Configurar(QStringLiteral("NFe"), QStringLiteral("EVENTO"));
    for (TEventoNFe& e : eventos) {
        e.tpAmb = comp->config.tpAmb;
        // Code 91 addresses the national environment and goes together with ambienteNacional
        // below; one without the other would name one body and call another.
        e.cOrgao = QStringLiteral("91");
    }
    TDocXml lote = EventoNFe::MontarAssinado(eventos, 1, *comp->certificado, comp->pastaEsquemas);
    const QByteArray xml = XmlDoDocumento(lote.get());
    if (envio) *envio = xml;
    // The component's own client was built without the national flag, so a second configuration
    // and client are made here. The CA override must be repeated because ConfigDoCliente starts
    // again from the settings.
    TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(comp->config);
    if (!m_arquivoCAs.isEmpty()) cc.arquivoCAs = m_arquivoCAs;
    cc.ambienteNacional = true;
    return TClienteSefaz(cc, comp->certificado).EnviarEvento(xml);
}

// The request arrives as a function because its XML needs the environment, which is known only
// once Configurar has read the settings.
TRetornoDistribuicao TdmNFe::Distribuicao(const std::function<QByteArray(int tpAmb)>& pedido) {
    auto comp = Configurar(QStringLiteral("NFe"), {});
    TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(comp->config);
    if (!m_arquivoCAs.isEmpty()) cc.arquivoCAs = m_arquivoCAs;
    return DistribuicaoDFe::Consultar(pedido(comp->config.tpAmb), cc, *comp->certificado, comp->pastaEsquemas);
}

TRetornoDistribuicao TdmNFe::DistribuicaoPorNSU(const QString& cUF, const QString& documento, qint64 ultNSU) {
    // Capturing by reference works because Distribuicao calls the function before it returns,
    // while the arguments are still alive.
    return Distribuicao([&](int tpAmb) { return DistribuicaoDFe::PedidoPorNSU(tpAmb, cUF, documento, ultNSU); });
}

TRetornoDistribuicao TdmNFe::DistribuicaoPorChave(const QString& cUF, const QString& documento, const QString& chave) {
    return Distribuicao([&](int tpAmb) { return DistribuicaoDFe::PedidoPorChave(tpAmb, cUF, documento, chave); });
}

// A folder set on this object is returned without reading the settings. Otherwise only the
// settings are read, so no certificate is opened.
QString TdmNFe::PastaEsquemas() {
    if (!m_pastaEsquemas.isEmpty()) return m_pastaEsquemas;
    return EsquemaFiscal::PastaEmUso(ConfiguracaoNFe::ConfiguraNFe(d.Conexao, d.idEmpresa, QStringLiteral("NFe"), {}).PathSchemas);
}

// Reads the environment straight from the settings, so it works without a certificate, unlike a
// full Configurar.
int TdmNFe::AmbienteNFe() { return ConfiguracaoNFe::ConfiguraNFe(d.Conexao, d.idEmpresa, QStringLiteral("NFe"), {}).tpAmb; }

// ---------------------------------------------------------------- correction letter

bool TdmNFe::CartaCorrecao(const QString& Chave, const QString& CNPJ, int Sequencia, const QString& Texto,
                           const QString& Tipo, TCartaRegistrada* registrada) {
    // Returns true or throws, like CancelaNFe. The row of the note is not changed here; the result
    // goes to the files and to registrada.
    try {
        auto comp = Configurar(Tipo, QStringLiteral("CCE"));
        TEventoNFe e;
        e.tipo = TTipoEventoNFe::CartaCorrecao;
        e.tpAmb = comp->config.tpAmb;
        QString documento = SemPontuacao(CNPJ);
        TConsulta emp(d.Conexao, QStringLiteral("select TIPO from EMPRESA where CODIGO = :C"));
        emp.Param("C").ComoInteiro(d.idEmpresa);
        emp.Abrir();
        // A company registered as a natural person has an 11-digit CPF, filled up with three zeros
        // to the 14 digits of the CNPJ field: 12345678901 becomes 00012345678901. Comparing in
        // upper case also accepts "Física". When the company's row is not found the document goes
        // as given.
        if (!emp.Vazia() && emp.Campo(0).ComoTexto().trimmed().toUpper() == QStringLiteral("FÍSICA"))
            documento = QStringLiteral("000") + documento;
        e.CNPJ = documento;
        e.chNFe = Chave;
        e.dhEvento = Relogio::Agora();
        // The caller supplies the sequence number, and the same value is demanded from the answer
        // and used in the file name.
        e.nSeqEvento = Sequencia;
        e.xCorrecao = Texto;
        TDocXml lote = EventoNFe::MontarAssinado({e}, 1, *comp->certificado, comp->pastaEsquemas);
        const QByteArray envio = XmlDoDocumento(lote.get());
        const TRespostaSefaz r = comp->cliente->EnviarEvento(envio);
        const TJulgamentoSefaz j = JulgamentoSefaz::Evento(r, Chave, QStringLiteral("110110"), Sequencia, e.tpAmb);
        // Here the judged outcome alone decides, without the extra test on cStat that CancelaNFe
        // makes.
        if (j.desfecho != TDesfechoSefaz::EventoRegistrado)
            throw Excecao(QStringLiteral("%1 - %2").arg(j.cStat).arg(j.divergencia.isEmpty() ? j.xMotivo : j.divergencia));
        LogInfo(kFiscal, QStringLiteral("carta de correcao registrada"),
                QStringLiteral("chave %1 sequencia %2 protocolo %3").arg(Chave).arg(Sequencia).arg(j.protocolo.nProt));
        TCartaRegistrada carta;
        // Joins the bytes sent with the authority's answer; both the stored file and the PDF are
        // made from this one document.
        carta.procEventoNFe = ProcNFe::MontarEvento(envio, j.protocolo.xml);
        GuardarEImprimirCarta(comp->config.PathEvento, Chave, Sequencia, carta);
        // Copied after the files are dealt with, so the caller also receives the paths and a
        // possible print error. On a refusal registrada is left untouched.
        if (registrada) *registrada = carta;
        return true;
    } catch (const std::exception& e) {
        // The reason stays in the message: without it the user cannot tell
        // what the authority refused.
        throw Excecao(QStringLiteral("Erro:") + kCRLF + MensagemDaExcecao(e));
    }
}

// The registered letter in the CC-e folder and printed as PDF in the NF-e
// PDF folder. The authority holds it already: a failure here is logged and
// said in the log, never taken for a refusal.
void TdmNFe::GuardarEImprimirCarta(const QString& pastaEvento, const QString& chave, int sequencia, TCartaRegistrada& carta) {
    // Event type, key and sequence in at least two digits: sequence 3 ends in "03". The XML and
    // the PDF share this name, and each later letter of the same note gets its own files.
    const QString nome = QStringLiteral("110110%1%2").arg(chave).arg(sequencia, 2, 10, QLatin1Char('0'));
    try {
        const QString pasta = pastaEvento.trimmed().isEmpty() ? PastaDoPrograma::Arquivo(QStringLiteral("NFE/Evento")) : pastaEvento;
        if (!QDir().mkpath(pasta)) throw Excecao(QStringLiteral("a pasta %1 não pôde ser criada").arg(pasta));
        QFile f(QDir(pasta).filePath(nome + QStringLiteral("-procEventoNFe.xml")));
        if (!f.open(QIODevice::WriteOnly) || f.write(carta.procEventoNFe) < 0)
            throw Excecao(QStringLiteral("o arquivo %1 não pôde ser gravado").arg(f.fileName()));
        // Set only after the write went through, so the path is not reported for a file that
        // failed.
        carta.arquivoXml = f.fileName();
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("carta de correcao registrada sem o XML na pasta"), MensagemDaExcecao(e));
    }
    // A separate try, so a letter whose XML could not be saved is still turned into a PDF. The PDF
    // is made from the document in memory, not from the file above.
    try {
        // The configured terminal name selects the print settings; the computer's own name is used
        // when it is blank.
        const QString computador = d.nometerminal.trimmed().isEmpty() ? Getcomputer() : d.nometerminal.trimmed();
        const TTerminalImpressao terminal = ImpressaoNFe::LerTerminal(d.Conexao, d.idEmpresa, computador);
        QString pasta = terminal.pastaPdfNFe.trimmed();
        if (pasta.isEmpty()) pasta = PastaDoPrograma::Arquivo(QStringLiteral("PDF/NFe"));
        if (!QDir().mkpath(pasta)) throw Excecao(QStringLiteral("a pasta %1 não pôde ser criada").arg(pasta));
        carta.pdf = QDir(pasta).filePath(nome + QStringLiteral("-CCe.pdf"));
        Danfe::PdfCartaCorrecao(carta.procEventoNFe, carta.pdf);
        // Printed as this computer prints its documents (preview or printer).
        try {
            // A failure to print is caught on its own, because the PDF already exists: carta.pdf
            // keeps its path and only erroImpressao is filled.
            ImpressaoNFe::MostrarOuImprimirPdf(terminal, carta.pdf);
        } catch (const std::exception& e) {
            carta.erroImpressao = MensagemDaExcecao(e);
            LogAviso(kFiscal, QStringLiteral("carta de correcao registrada nao impressa"), carta.erroImpressao);
        }
    } catch (const std::exception& e) {
        // The path was set before the PDF was made, so it is cleared here. A caller can then tell
        // "not printed" (path and error) from "no PDF" (error only).
        carta.pdf.clear();
        carta.erroImpressao = MensagemDaExcecao(e);
        LogAviso(kFiscal, QStringLiteral("carta de correcao registrada sem o PDF"), carta.erroImpressao);
    }
}

// ---------------------------------------------------------------- voiding

bool TdmNFe::Inutilizar(const QString& Justificativa, const QString& CNPJ, const QString& Ano, const QString& Modelo,
                        const QString& Serie, int nInicial, int nFinal, const QString& Tipo) {
    // Returns true when the range is voided, now or earlier, and otherwise throws. Failures from
    // the request onwards come out as EInutilizacaoNaoHomologada with text for the user; bad
    // settings or bad input fail before that as other exceptions.
    auto comp = Configurar(Tipo, QStringLiteral("INUTILIZACAO"));
    if (Justificativa.size() < 15) throw Excecao(QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!"));
    // Turns a typed field into a number or throws, quoting the text as it was typed. Outer blanks
    // are accepted: " 55 " gives 55, while "" and "5a" are refused.
    auto inteiro = [](const QString& t) {
        bool ok = false;
        const int v = t.trimmed().toInt(&ok);
        if (!ok) throw Excecao(QStringLiteral("'%1' não é um número inteiro válido.").arg(t));
        return v;
    };
    TInutilizacaoNFe i;
    // The request carries the year in two digits: 2025 % 100 gives 25, and "25" stays 25.
    i.ano = inteiro(Ano) % 100;
    // Going through an integer normalises the text, so "055" becomes "55".
    i.mod = QString::number(inteiro(Modelo));
    i.serie = inteiro(Serie);
    const QString descricao = Tipo + QStringLiteral(" serie ") + Serie + QStringLiteral(" de ") +
                              QString::number(nInicial) + QStringLiteral(" a ") + QString::number(nFinal);
    i.tpAmb = comp->config.tpAmb;
    i.cUF = EnderecosSefaz::CodigoUF(comp->config.UF);
    i.CNPJ = SemPontuacao(CNPJ);
    i.nNFIni = nInicial;
    i.nNFFin = nFinal;
    // The layout takes no blanks at either end of the text.
    i.xJust = Justificativa.trimmed();
    LogPasso(kFiscal, QStringLiteral("inutilizacao: pedido a Sefaz"), descricao);
    // Stays 0 while no answer about this request has been accepted. The choice of message at the
    // end relies on that to tell a refusal from a technical failure.
    int cStat = 0;
    QString erro, divergencia;
    try {
        TDocXml doc = InutilizacaoNFe::MontarAssinado(i, *comp->certificado, comp->pastaEsquemas);
        const QByteArray pedido = XmlDoDocumento(doc.get());
        const TRespostaSefaz r = comp->cliente->Inutilizar(pedido);
        // Only an answer about this very request voids anything here.
        divergencia = DivergenciaDaInutilizacao(r, i);
        if (divergencia.isEmpty()) {
            cStat = r.cStat;
            if (cStat == 102) {
                LogInfo(kFiscal, QStringLiteral("inutilizacao homologada"), descricao);
                // Runs only for a range voided by this request, since it needs the answer that did
                // it. It catches its own failures, so the return below is still reached.
                GuardarProcInutilizacao(comp->config.PathInu, i, pedido, r.xml);
                return true;
            }
            erro = QStringLiteral("%1 - %2").arg(cStat).arg(r.xMotivo.trimmed());
        }
    } catch (const std::exception& e) {
        // Keeps only the text: the exception is reported after the try, in the same place as a
        // refusal.
        erro = MensagemDaExcecao(e);
    }
    // Comes before the status tests because an answer about another request says nothing about
    // this range. The exception carries 0 as its status, so the foreign code is not passed on.
    if (!divergencia.isEmpty()) {
        LogErro(kFiscal, QStringLiteral("inutilizacao: resposta de outro pedido"), descricao + QStringLiteral(" - ") + divergencia);
        throw EInutilizacaoNaoHomologada(
            QStringLiteral("A resposta da Sefaz não é a deste pedido de inutilização: ") + divergencia, 0,
            QStringLiteral("Resposta de outra inutilização"),
            QStringLiteral("A Sefaz respondeu sobre outra inutilização (%1): nenhum número foi inutilizado.").arg(divergencia) +
                kCRLF + kCRLF +
                QStringLiteral("Tente de novo. Se a resposta continuar errada, confira a UF, o ambiente e o CNPJ nas configurações "
                               "fiscais."));
    }
    // A range voided before counts as done, so a repeated request whose first answer was lost ends
    // well. These codes arrive here only after the answer named the same fields as the request. No
    // XML is stored in this case.
    if (cStat == 256 || cStat == 563) {
        LogInfo(kFiscal, QStringLiteral("inutilizacao: faixa ja inutilizada na Sefaz"),
                descricao + QStringLiteral(" - cStat ") + QString::number(cStat));
        return true;
    }
    LogErro(kFiscal, QStringLiteral("inutilizacao recusada"),
            descricao + QStringLiteral(" - cStat ") + QString::number(cStat) + QStringLiteral(" - ") + erro);
    // erro has the form "code - reason", and section from field 1 drops the code but keeps later
    // separators: "999 - a - b" gives "a - b". Without a status the whole text is translated as an
    // error message.
    const TMensagemSEFAZ m = cStat != 0 ? TraduzirCStat(cStat, erro.section(QStringLiteral(" - "), 1))
                                        : TraduzirErroSEFAZ(erro);
    throw EInutilizacaoNaoHomologada(erro, cStat, m.Titulo,
                                     m.Descricao.trimmed() + kCRLF + kCRLF + m.AcaoSugerida);
}

// ---------------------------------------------------------------- recovery

bool TdmNFe::RecuperaNFe(int Codigo, const QString& XML, const Decimal& TRIB_FED, const Decimal& TRIB_EST,
                         const Decimal& TRIB_MUN, const QString& Tipo) {
    // Brings the local row in line with a note the authority has already authorised: it asks by
    // access key, then rebuilds the authorised document from the given XML and the protocol
    // returned.
    auto comp = Configurar(Tipo, {});
    const QByteArray nota = ProcNFe::Nota(XML.toUtf8());
    TNotaEnviada enviada = TNotaEnviada::DoXml(nota);
    // The configured environment replaces the one read from the XML, so the answer is judged
    // against the environment that was actually asked.
    enviada.tpAmb = comp->config.tpAmb;
    const TRespostaSefaz r = comp->cliente->ConsultarProtocolo(enviada.chave);
    const TJulgamentoSefaz j = JulgamentoSefaz::Consulta(r, enviada);
    // Nothing has been written up to this point, so a note that is not authorised, or an answer
    // that differs from it, leaves the row as it was.
    if (!j.Autorizada())
        throw Excecao(QStringLiteral("Status:\r") + QString::number(j.cStat) + '-' +
                      (j.divergencia.isEmpty() ? j.xMotivo : j.divergencia));
    const QByteArray proc = ProcNFe::Montar(nota, j.protocolo.xml);
    const bool nfce = Tipo == QLatin1String("NFCe");
    // The row comes before the files because it is what records the authorisation. The situation
    // code depends on the table: "T" for NFC-e and "2" for NF-e.
    GravarRetorno(Tipo, Codigo, enviada.chave, j.protocolo.nProt, QString::fromUtf8(proc), {},
                  nfce ? QStringLiteral("T") : QStringLiteral("2"));
    LogInfo(kFiscal, QStringLiteral("nota recuperada na Sefaz"),
            QStringLiteral("%1 codigo %2 chave %3 protocolo %4").arg(Tipo).arg(Codigo).arg(enviada.chave, j.protocolo.nProt));
    // The XML in the component's folder and the DANFE's PDF; the row above
    // already holds the authorisation, so a failure here only is logged.
    try {
        // PathNFe is preferred and PathSalvar is the fallback; with both empty no XML file is
        // written.
        const QString pastaXml = comp->config.PathNFe.isEmpty() ? comp->config.PathSalvar : comp->config.PathNFe;
        if (!pastaXml.isEmpty() && QDir().mkpath(pastaXml)) {
            QFile f(QDir(pastaXml).filePath(ChaveAcesso::NomeDeArquivo(enviada.chave, QStringLiteral("-nfe.xml"))));
            if (f.open(QIODevice::WriteOnly)) f.write(proc);
        }
        TConsulta p(d.Conexao, QStringLiteral("select PATHPDF, PATHPDF_NFE from VENDAS_PARAMETROS where EMPRESA = :E"));
        p.Param("E").ComoInteiro(d.idEmpresa);
        p.Abrir();
        // Column 0 (PATHPDF) serves NFC-e and column 1 (PATHPDF_NFE) serves NF-e, so the order of
        // the select matters. Without a row or a path the PDF is skipped.
        const QString pastaPdf = p.Vazia() ? QString() : p.Campo(nfce ? 0 : 1).ComoTexto().trimmed();
        if (!pastaPdf.isEmpty()) {
            // The three tax amounts from the caller are used only for this print; the note is read
            // back from the rebuilt document.
            TDadosImpressao di;
            di.nProt = j.protocolo.nProt;
            di.dhRecbto = j.protocolo.dhRecbto;
            di.tribFederal = TRIB_FED;
            di.tribEstadual = TRIB_EST;
            di.tribMunicipal = TRIB_MUN;
            const TNFe nfe = LerXmlNFe(proc);
            Danfe::PdfDanfe(nfe, di, ImpressaoNFe::ArquivoPdf(pastaPdf, nfe));
        }
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("nota recuperada sem XML ou PDF na pasta"), MensagemDaExcecao(e));
    }
    return true;
}

// ---------------------------------------------------------------- open-note removal

bool TdmNFe::NumeroEhOUltimoDaSerie(int aEmpresa, const QString& aSerie, int aNumero) {
    // Model 55 is the NF-e, so the numbering of NFC-e is not consulted here.
    return TNumeracaoFiscal(d.Conexao).EhUltimoDaSerie(QStringLiteral("55"), aEmpresa, aSerie, aNumero);
}

// The boletos of the note's invoice written off at the bank; false (with
// the user told) when the bank refused: the note then stays as it is.
bool TdmNFe::BaixarBoletosDaNota(int aCodigo, int aNumero, const QString& aSerie) {
    IBoletosNFe& boletos = BoletosNFe();
    // Where this service reports that it does not exist there is nothing to settle, and the
    // removal may go on.
    if (!boletos.Existe()) return true;
    IBoletosNFe::TBaixa b;
    try {
        // An exception is turned into a failed result, so it takes the same path as a refusal by
        // the bank: logged, shown to the user, and the note kept.
        b = boletos.BaixarBoletosOnlineDaNFe(aCodigo, QStringLiteral("NF-e ") + QString::number(aNumero));
    } catch (const std::exception& e) {
        b.ok = false;
        b.texto = QStringLiteral("Não foi possível baixar no banco o boleto da fatura: ") + MensagemDaExcecao(e);
    }
    if (!b.ok) {
        LogErro(kNFe, QStringLiteral("nota aberta mantida: boleto da fatura nao baixado"),
                QStringLiteral("numero %1 serie %2: %3").arg(aNumero).arg(aSerie, b.texto));
        MostrarErro(QStringLiteral("Nota não excluída"),
                    b.texto + kCRLF + kCRLF +
                        QStringLiteral("A NF-e NÃO foi excluída. Resolva a cobrança no banco (ou tente de novo)."));
        return false;
    }
    // The user is told only when something was really written off; an invoice without boletos
    // passes silently.
    if (b.quantos > 0)
        Informar(QStringLiteral("Boleto baixado"),
                 QStringLiteral("O boleto de %1 parcela(s) da fatura desta NF-e foi baixado no banco.").arg(b.quantos));
    return true;
}

TExclusaoNotaAberta TdmNFe::ExcluirNotaAberta(int aCodigo, int aEmpresa, const QString& aSerie, int aNumero,
                                              const QDateTime& aDataEmissao, const std::function<void()>& aJunto) {
    {
        // The situation is read again from the database rather than taken from the caller. Only a
        // row still at "1" may go on, so a note that has since changed state or disappeared is
        // left alone.
        TConsulta q(d.Conexao, QStringLiteral("select SITUACAO from NFE_MASTER where CODIGO = :C"));
        q.Param("C").ComoInteiro(aCodigo);
        q.Abrir();
        if (q.Vazia() || q.Campo(0).ComoTexto().trimmed() != QLatin1String("1")) return enMantidaAberta;
    }
    const QString qual = QStringLiteral("numero %1 serie %2").arg(aNumero).arg(aSerie);
    // The boletos go only once the note's fate is decided: the top of the
    // series is deleted without asking, any other number waits for the
    // operator's answer and justification first.
    bool baixados = false;
    if (NumeroEhOUltimoDaSerie(aEmpresa, aSerie, aNumero)) {
        if (!BaixarBoletosDaNota(aCodigo, aNumero, aSerie)) return enMantidaAberta;
        // Remembered because the number may still fail to go back to the counter below. The
        // voiding path then runs with this flag and does not ask the bank a second time.
        baixados = true;
        // With aJunto given, the caller's extra work is passed along together with the shared
        // transaction; without it no transaction is passed.
        if (TNumeracaoFiscal(d.Conexao).DevolverNumeroFiscal(QStringLiteral("55"), aEmpresa, aSerie, aNumero, aCodigo,
                                                             aJunto ? &d.Transacao : nullptr, aJunto)) {
            LogInfo(kNFe, QStringLiteral("nota aberta excluida"),
                    qual + QStringLiteral(" devolvido ao contador (proxima nota o reutiliza)"));
            return enExcluida;
        }
    }
    // Reached in two cases: the number is not the last of its series, or returning it to the
    // counter did not succeed.
    return InutilizarNotaAberta(aCodigo, aEmpresa, aSerie, aNumero, aDataEmissao, baixados, aJunto);
}

// Takes the note through the operator's consent, the justification, the bank, the authority and
// finally the mark in the row, in that order. enInutilizada is returned only after that mark is
// written; a refusal or failure caught on the way gives enMantidaAberta.
TExclusaoNotaAberta TdmNFe::InutilizarNotaAberta(int aCodigo, int aEmpresa, const QString& aSerie, int aNumero,
                                                 const QDateTime& aDataEmissao, bool boletosBaixados,
                                                 const std::function<void()>& aJunto) {
    const QString numero = QString::number(aNumero);
    const QString qual = QStringLiteral("numero %1 serie %2").arg(aNumero).arg(aSerie);
    const bool inutilizar = Confirmar(
        QStringLiteral("Numeração fiscal"),
        QStringLiteral("O número ") + numero + QStringLiteral(" (série ") + aSerie +
            QStringLiteral(") já não é o último da série. Excluir a nota deixaria essa numeração sem nenhum registro "
                           "- é o buraco que o contador cobra.") +
            kCRLF + kCRLF + QStringLiteral("Deseja INUTILIZAR o número na Sefaz agora?") + kCRLF + kCRLF +
            QStringLiteral("Sim - inutiliza e a nota fica registrada como INUTILIZADA.") + kCRLF +
            QStringLiteral("Não - a nota permanece ABERTA para ser aproveitada ou inutilizada depois."),
        {}, {}, QStringLiteral("Sim"), QStringLiteral("Não"));
    if (!inutilizar) {
        LogInfo(kNFe, QStringLiteral("exclusao de nota aberta recusada"),
                qual + QStringLiteral(" mantido em nota ABERTA (operador nao quis inutilizar)"));
        return enMantidaAberta;
    }
    // A starting text that already meets the 15-character minimum; the dialog shows it and the
    // value left there goes into the request.
    QString justificativa = QStringLiteral("Numeracao de nota iniciada e abandonada sem emissao");
    // Cancelling the dialog ends here, before this method has contacted the bank or the authority.
    if (!PedirTexto(QStringLiteral("Inutilizar número ") + numero, QStringLiteral("Justificativa da inutilização"),
                    QStringLiteral("Diga por que o número não foi usado. A Sefaz exige no mínimo 15 caracteres, e o "
                                   "texto fica gravado no registro da inutilização."),
                    justificativa, 255, QStringLiteral("Série ") + aSerie + QStringLiteral(" - a nota fica registrada como INUTILIZADA."),
                    false, AvaliarJustificativaSefaz, QStringLiteral("Inutilizar")))
        return enMantidaAberta;
    // Skipped when ExcluirNotaAberta has already written the boletos off. A refusal by the bank
    // stops the voiding before the authority is asked.
    if (!boletosBaixados && !BaixarBoletosDaNota(aCodigo, aNumero, aSerie)) return enMantidaAberta;
    // The year of issue goes into the request. An invalid date, or one up to 1899 such as the
    // empty date 30/12/1899, is replaced by today's.
    const QDate data = aDataEmissao.isValid() && aDataEmissao.date().year() > 1899 ? aDataEmissao.date()
                                                                                  : Relogio::Agora().date();
    const QString ano = data.toString(QStringLiteral("yyyy"));
    const QString rodape = QStringLiteral("A nota permanecerá ABERTA. Inutilize a numeração depois pela tela de NF-e Emitidas.");
    try {
        TConsulta emp(d.Conexao, QStringLiteral("select CNPJ from EMPRESA where CODIGO = :C"));
        emp.Param("C").ComoInteiro(aEmpresa);
        emp.Abrir();
        const QString cnpj = emp.Vazia() ? QString() : emp.Campo(0).ComoTexto();
        // The range holds a single number, so the first and the last are the same. Inutilizar
        // reduces the four-digit year to two.
        if (Inutilizar(justificativa, cnpj, ano, QStringLiteral("55"), aSerie, aNumero, aNumero, QStringLiteral("NFe"))) {
            // Takes the transaction as an argument so that the same update can run either alone or
            // together with the caller's work.
            const auto marcar = [&](TTransacao& tr) {
                TConsulta u(d.Conexao, QStringLiteral("UPDATE NFE_MASTER SET SITUACAO = '5' WHERE CODIGO = :C"), &tr);
                u.Param("C").ComoInteiro(aCodigo);
                u.Executar();
            };
            // Without extra work the mark is committed in a transaction of its own, apart from one
            // the caller may have open.
            if (!aJunto) {
                EmTransacaoPropria(d.Conexao, marcar);
            } else {
                // The mark and the stock given back are one write.
                d.Transacao.Iniciar();
                // If the mark or aJunto fails, both are rolled back and the error goes to the
                // handlers below, while the voiding at the authority stands. A later attempt can
                // still finish, since Inutilizar accepts a range that was already voided.
                try {
                    marcar(d.Transacao);
                    aJunto();
                    d.Transacao.Commit();
                } catch (...) {
                    d.Transacao.Rollback();
                    throw;
                }
            }
            LogInfo(kNFe, QStringLiteral("numero inutilizado na exclusao de nota aberta"), qual + QStringLiteral(" ano ") + ano);
            Avisar(QStringLiteral("Atenção"), QStringLiteral("Número ") + numero +
                                                  QStringLiteral(" inutilizado na Sefaz. A nota ficará registrada como INUTILIZADA."));
            return enInutilizada;
        }
        Avisar(QStringLiteral("Atenção"), QStringLiteral("A Sefaz não homologou a inutilização do número ") + numero +
                                              QStringLiteral(". A nota permanecerá ABERTA."));
    } catch (const EInutilizacaoNaoHomologada& e) {
        // This exception brings a title and a text already written for the user, so they are shown
        // as they are, with the raw message added as detail lines.
        LogErro(kNFe, QStringLiteral("inutilizar numero de nota abandonada"),
                QStringLiteral("cStat %1 - %2").arg(e.cStat).arg(e.Mensagem()));
        MostrarErro(e.Titulo, QStringLiteral("Não foi possível inutilizar o número ") + numero + '.' + kCRLF + kCRLF +
                                  e.Texto + kCRLF + kCRLF + rodape,
                    LinhasDe(e.Mensagem()));
    } catch (const std::exception& e) {
        // Other failures, such as a database error, have only their message to show, so it goes
        // directly into the text.
        LogErro(kNFe, QStringLiteral("inutilizar numero de nota abandonada"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Não foi possível inutilizar o número ") + numero + ':' + kCRLF +
                                                 MensagemDaExcecao(e) + kCRLF + kCRLF + rodape);
    }
    // Paths that did not mark the row meet here, so the caller sees the note as still open.
    return enMantidaAberta;
}

// ---------------------------------------------------------------- IE query

namespace {
// A log category of its own, so registry queries can be told apart from the sending of notes.
const QString kCadastro = QStringLiteral("Cadastro");

}  // namespace

// The state's registry asked about the document: the enabled registration
// (else the first) goes into the register being edited; a document that is
// no taxpayer in the state says nothing; anything else is the reason.
QString TdmNFe::ConsultaIE(const QString& aDocumento, const QString& aUF,
                           const std::function<void(const TCadastroIE&)>& aplicar) {
    const QString uf = aUF.trimmed().toUpper();
    // Without a document or a state there is nothing to ask. The empty result reads as "nothing to
    // report", not as an error.
    if (aDocumento.trimmed().isEmpty() || uf.isEmpty()) return {};
    LogPasso(kCadastro, QStringLiteral("consulta de IE na Sefaz"), QStringLiteral("UF ") + uf);
    int cStat = 0;
    try {
        auto comp = Configurar(QStringLiteral("NFe"), {});
        const TRespostaSefaz r = comp->cliente->ConsultarCadastro(uf, aDocumento.trimmed());
        cStat = r.cStat;
        if (!r.cadastros.empty()) {
            // Looks for the first registration with cSit 1: for situations 0, 1, 1 the second is
            // chosen. If none is enabled the first in the list is used, and ie.habilitada tells
            // the caller so.
            const auto habilitada = std::find_if(r.cadastros.begin(), r.cadastros.end(),
                                                 [](const TRespostaSefaz::TCadastro& c) { return c.cSit == 1; });
            const TRespostaSefaz::TCadastro& c = habilitada != r.cadastros.end() ? *habilitada : r.cadastros.front();
            TCadastroIE ie;
            // Only a regime beginning with "NORMAL", in either case, maps to NORMAL. Other texts,
            // an empty one included, become SIMPLES.
            ie.regime = c.xRegApur.toUpper().startsWith(QLatin1String("NORMAL")) ? QStringLiteral("NORMAL") : QStringLiteral("SIMPLES");
            ie.ie = SemPontuacao(c.IE);
            ie.habilitada = c.cSit == 1;
            // The callback may be empty. It runs inside the try, so an exception it throws is
            // returned as the reason, just like a failed query.
            if (aplicar) aplicar(ie);
            LogInfo(kCadastro, QStringLiteral("consulta de IE respondida"),
                    QStringLiteral("UF %1 | cStat %2 | %3 inscricao(oes) | situacao %4").arg(uf).arg(cStat).arg(r.cadastros.size()).arg(c.cSit));
            // An empty string means success here, which is why the branches below take care not to
            // return one for a failure.
            return {};
        }
        if (cStat == 259) {
            LogInfo(kCadastro, QStringLiteral("consulta de IE: nao e contribuinte na UF"), QStringLiteral("UF %1 | cStat %2").arg(uf).arg(cStat));
            return {};
        }
        // A blank reason is replaced by a fixed sentence, since an empty return would look like a
        // successful query.
        const QString motivo = r.xMotivo.trimmed().isEmpty() ? QStringLiteral("a Sefaz respondeu sem os dados do cadastro") : r.xMotivo.trimmed();
        LogAviso(kCadastro, QStringLiteral("consulta de IE sem dados"), QStringLiteral("UF %1 | cStat %2 | %3").arg(uf).arg(cStat).arg(motivo));
        return motivo;
    } catch (const std::exception& e) {
        QString texto = MensagemDaExcecao(e).trimmed();
        // For the same reason an exception without text is reported by the name of its class.
        if (texto.isEmpty()) texto = ClasseDaExcecao(e);
        LogErro(kCadastro, QStringLiteral("consulta de IE falhou"), QStringLiteral("UF ") + uf + QStringLiteral(" | ") + texto);
        return texto;
    }
}
