#include "platform/fiscal/EmissaoNFe.h"

#include "platform/fiscal/AoMesmoTempo.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/ResumoAoEscrever.h"
#include "platform/fiscal/XmlNFe.h"

#include <QCryptographicHash>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <libxml/tree.h>

namespace EmissaoNFe {
namespace {
void PreencherCSRT(TInfRespTec& r, const TOpcoes& opcoes, const QString& chave) {
    const int id = opcoes.idCSRT > 0 ? opcoes.idCSRT : r.idCSRT.toInt();
    if (id > 0 && !opcoes.csrt.isEmpty()) {
        r.idCSRT = QStringLiteral("%1").arg(id, 2, 10, QChar('0'));
        r.hashCSRT = HashCSRT(opcoes.csrt, chave);
    } else if (r.hashCSRT.isEmpty()) {
        r.idCSRT.clear();
    }
}
}  // namespace

QString HashCSRT(const QString& csrt, const QString& chave) {
    return QString::fromLatin1(
        QCryptographicHash::hash((csrt + chave).toUtf8(), QCryptographicHash::Sha1).toBase64());
}

namespace {
// The offline NFC-e's infNFeSupl, between infNFe and Signature.
void InserirSuplNaArvore(xmlDoc* doc, const TInfNFeSupl& s) {
    xmlNode* raiz = xmlDocGetRootElement(doc);
    xmlNode* assinatura = FilhoXml(raiz, "Signature");
    xmlNode* supl = xmlNewNode(raiz->ns, BAD_CAST "infNFeSupl");
    xmlNewTextChild(supl, raiz->ns, BAD_CAST "qrCode", BAD_CAST s.qrCode.toUtf8().constData());
    xmlNewTextChild(supl, raiz->ns, BAD_CAST "urlChave", BAD_CAST s.urlChave.toUtf8().constData());
    xmlAddPrevSibling(assinatura, supl);
}

void PreencherQrDepois(TNFe& nfe, const TOpcoes& opcoes, const QString& digestValue) {
    QrCodeNFCe::TDados d = *opcoes.qrCode;
    d.digestValue = digestValue;
    QrCodeNFCe::Preencher(nfe, d, opcoes.urlChave);
}

// A note libxml2 and canonical XML would not write as the text writer does:
// built as a tree, signed and written out.
QByteArray PelaArvore(TNFe& nfe, const TCertificadoA1& certificado, const TOpcoes& opcoes, bool qrDepois) {
    TDocXml doc = MontarXmlNFe(nfe);
    // The schema is checked while the signature is computed; a note that
    // fails it is never signed.
    AssinaturaXml::Assinar(doc.get(), nfe.infNFe.Id, certificado,
                           [&] { EsquemaFiscal::ExigirValido(doc.get(), opcoes.arquivoXsd, false); });
    if (qrDepois) {
        PreencherQrDepois(nfe, opcoes, AssinaturaXml::DigestValue(doc.get()));
        InserirSuplNaArvore(doc.get(), *nfe.infNFeSupl);
    }
    return XmlDoDocumento(doc.get());
}

void PreencherQrAntes(TNFe& nfe, const TOpcoes& opcoes) {
    QrCodeNFCe::Preencher(nfe, *opcoes.qrCode, opcoes.urlChave);
}

// On a machine with processors to spare, the schema check and the digest
// run on a pool thread beside the writing and the signature and cost the note
// next to nothing. On one with more work than processors, that thread is
// taken off its processor for whole scheduler slices while this one waits on
// it (the digest's buffer, the digest, the end of the check): the note then
// waits milliseconds for work of a fraction of one. A handoff that kept this
// thread off its processor that long says the machine is busy, and for the
// next second the notes are checked and signed here alone, which then costs
// less than waiting (and no more than the check itself).
using TRelogio = std::chrono::steady_clock;
constexpr auto kParadoQueDizOcupada = std::chrono::microseconds(500);
constexpr auto kEmSerieDepoisDeParar = std::chrono::seconds(1);
std::atomic<TRelogio::rep> g_emSerieAte{std::numeric_limits<TRelogio::rep>::min()};

bool EmSerie() {
    return TRelogio::now().time_since_epoch().count() < g_emSerieAte.load(std::memory_order_relaxed);
}

std::chrono::nanoseconds ProcessadorDoFio() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Runs `aoLado` beside `preparar` and `aqui` as PrepararEFazerAoLado does,
// or after `preparar` and before `aqui` on this thread while the machine is
// taken for busy (a note the check refuses is never signed either way).
// `julgar` false: this handoff says nothing of the machine (the thread beside
// first compiles the schema, tens of milliseconds of its own work).
bool ConferirEAssinar(const std::function<void()>& aoLado, const std::function<bool()>& preparar,
                      const std::function<void()>& aqui, std::function<void()> enquanto, bool julgar) {
    if (EmSerie()) {
        if (!preparar()) return false;
        aoLado();
        aqui();
        return true;
    }
    const auto relogio = TRelogio::now();
    const auto processador = ProcessadorDoFio();
    const bool feito = PrepararEFazerAoLado(aoLado, preparar, aqui, std::move(enquanto));
    const auto parado = (TRelogio::now() - relogio) - (ProcessadorDoFio() - processador);
    if (julgar && parado > kParadoQueDizOcupada) TomarMaquinaPorOcupada(true);
    return feito;
}

// The ordinary note: written, checked and signed as text, the canonical
// form of infNFe taken from the written bytes. Empty when the note holds what
// only the tree writes (the QR code, when asked for before, filled already).
std::optional<QByteArray> PeloTexto(TNFe& nfe, const TCertificadoA1& certificado, const TOpcoes& opcoes,
                                    bool qrAntes, bool qrDepois) {
    std::optional<TTextoNFe> texto;
    AssinaturaXml::TAssinaturaTexto assinatura;
    TResumoAoEscrever resumo;
    // The check goes to the pool before its text exists: the thread wakes
    // while the QR code and the text are made, digests infNFe as it is
    // written, and checks while the text is signed here (the RSA, the longer
    // task, waits only for the digest's last bytes). The check's refusal wins
    // over anything the signature throws. The first note against a schema
    // waits while the thread beside compiles it, which is no sign of a busy
    // machine.
    const bool julgar = EsquemaFiscal::Compilado(opcoes.arquivoXsd);
    const bool escrito = ConferirEAssinar(
        [&] {
            EsquemaFiscal::ExigirValidoTexto(
                QByteArray::fromRawData(texto->xml.data(), static_cast<qsizetype>(texto->xml.size())),
                opcoes.arquivoXsd, false);
        },
        [&] {
            try {
                if (qrAntes) PreencherQrAntes(nfe, opcoes);
                if (EscreverTextoNFe(nfe, texto.emplace(), &resumo)) return true;
            } catch (...) {
                resumo.Desistir();
                throw;
            }
            // The text stays until the thread beside has let go of it: it may
            // still be digesting its first bytes when the writer gives up.
            return false;
        },
        [&] { assinatura = AssinaturaXml::AssinarTexto(resumo.DigestValue(), nfe.infNFe.Id, certificado); },
        [&] { resumo.AcompanharAoLado(); }, julgar);
    if (!escrito) return std::nullopt;
    std::string supl;
    if (qrDepois) {
        PreencherQrDepois(nfe, opcoes, QString::fromLatin1(assinatura.digestValue));
        if (std::optional<std::string> s = TextoInfNFeSupl(*nfe.infNFeSupl)) {
            supl = std::move(*s);
        } else {
            // A text the writer leaves to libxml2: the signed text read back
            // and the group put in as the tree way does.
            const size_t raiz = texto->xml.size() - std::strlen("</NFe>");
            TDocXml doc = LerXmlSeguro(QByteArray::fromStdString(texto->xml.substr(0, raiz) + assinatura.xml + "</NFe>"));
            InserirSuplNaArvore(doc.get(), *nfe.infNFeSupl);
            return XmlDoDocumento(doc.get());
        }
    }
    // Signature is the root's last child, after infNFeSupl.
    const size_t raiz = texto->xml.size() - std::strlen("</NFe>");
    QByteArray r;
    r.reserve(static_cast<qsizetype>(texto->xml.size() + supl.size() + assinatura.xml.size()));
    r.append(texto->xml.data(), static_cast<qsizetype>(raiz));
    r.append(supl.data(), static_cast<qsizetype>(supl.size()));
    r.append(assinatura.xml.data(), static_cast<qsizetype>(assinatura.xml.size()));
    r.append("</NFe>");
    return r;
}
}  // namespace

void TomarMaquinaPorOcupada(bool ocupada) {
    g_emSerieAte.store(ocupada ? (TRelogio::now() + kEmSerieDepoisDeParar).time_since_epoch().count()
                               : std::numeric_limits<TRelogio::rep>::min(),
                       std::memory_order_relaxed);
}

bool MaquinaTomadaPorOcupada() { return EmSerie(); }

QByteArray MontarAssinada(TNFe& nfe, const TCertificadoA1& certificado, const TOpcoes& opcoes) {
    if (nfe.infNFe.Id.isEmpty()) ChaveAcesso::Preencher(nfe);
    if (nfe.infNFe.infRespTec) PreencherCSRT(*nfe.infNFe.infRespTec, opcoes, nfe.infNFe.Id.mid(3));
    const bool nfce = nfe.infNFe.ide.mod == QLatin1String("65") && opcoes.qrCode;
    // Offline version 2 hashes the signature's digest: that QR code comes after signing.
    const bool qrDepois = nfce && opcoes.qrCode->versao < 3 && nfe.infNFe.ide.tpEmis == QLatin1String("9");
    const bool qrAntes = nfce && !qrDepois;
    if (AssinaturaXml::IdDeLetrasEDigitos(nfe.infNFe.Id)) {
        if (std::optional<QByteArray> assinada = PeloTexto(nfe, certificado, opcoes, qrAntes, qrDepois))
            return std::move(*assinada);
    } else if (qrAntes) {
        PreencherQrAntes(nfe, opcoes);
    }
    return PelaArvore(nfe, certificado, opcoes, qrDepois);
}
}  // namespace EmissaoNFe
