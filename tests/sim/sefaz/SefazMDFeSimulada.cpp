// The MDF-e 3.00 services of the simulated authority (SVRS): synchronous
// reception of one gzip'ed manifest (schema and road modal 225, signature
// 297, key 236, duplicity 204), key query (100, 101 cancelled, 132 closed,
// 217 unknown), status (107), manifests not closed of an issuer (111 with
// the list, 112 none) and events (each detail against its own schema; 135;
// a cancellation or closing of a manifest it never authorised 217; a second
// closing 631). The script's steps (Roteirizar) answer in place of the
// default, as for the other documents.
#include "SefazSimulada.h"

#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"

#include <QDateTime>
#include <libxml/tree.h>

namespace {
const QByteArray kNs = "xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"";

struct TServicoMDFeSim {
    const char *raiz, *servico, *operacao;
};
const TServicoMDFeSim kServicos[] = {
    {"MDFe", "MDFeRecepcaoSinc", "mdfeRecepcao"},
    {"consSitMDFe", "MDFeConsulta", "mdfeConsultaMDF"},
    {"consStatServMDFe", "MDFeStatusServico", "mdfeStatusServicoMDF"},
    {"consMDFeNaoEnc", "MDFeConsNaoEnc", "mdfeConsNaoEnc"},
    {"eventoMDFe", "MDFeRecepcaoEvento", "mdfeRecepcaoEvento"},
};

QByteArray Agora() { return QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toLatin1(); }
QByteArray Esc(const QString& t) { return t.toHtmlEscaped().toUtf8(); }
QByteArray Envelope(const QByteArray& resultado, const char* servico) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                      "<soap:Body><mdfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/") +
           servico + "\">" + resultado + "</mdfeResultMsg></soap:Body></soap:Envelope>";
}
QByteArray Falha(const QString& motivo) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
           "<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value></soap:Code><soap:Reason>"
           "<soap:Text xml:lang=\"en\">" + Esc(motivo) + "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
}
xmlNode* Primeiro(xmlNode* pai) {
    for (xmlNode* f = pai ? pai->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) return f;
    return nullptr;
}
TDocXml Sozinho(xmlNode* no) {
    TDocXml d(xmlNewDoc(BAD_CAST "1.0"));
    xmlDocSetRootElement(d.get(), xmlDocCopyNode(no, d.get(), 1));
    return d;
}
QString Pasta(const QString& esquemas) { return esquemas + QStringLiteral("/mdfe/PL_MDFe_300a/"); }

QString DetalheDoEvento(const QString& tpEvento) {
    static const QHash<QString, QString> xsd = {
        {"110111", "evCancMDFe_v3.00.xsd"},          {"110112", "evEncMDFe_v3.00.xsd"},
        {"110114", "evIncCondutorMDFe_v3.00.xsd"},   {"110115", "evInclusaoDFeMDFe_v3.00.xsd"},
        {"110116", "evPagtoOperMDFe_v3.00.xsd"},     {"110117", "evAlteracaoPagtoServMDFe_v3.00.xsd"},
    };
    return xsd.value(tpEvento);
}

QByteArray ProtMDFe(const QString& tpAmb, const QString& chave, const QString& nProt, const QString& digVal, int cStat,
                    const QString& xMotivo) {
    return "<protMDFe versao=\"3.00\"><infProt><tpAmb>" + tpAmb.toLatin1() + "</tpAmb><verAplic>SIM-MDFE-1.0</verAplic><chMDFe>" +
           chave.toLatin1() + "</chMDFe><dhRecbto>" + Agora() + "</dhRecbto><nProt>" + nProt.toLatin1() + "</nProt><digVal>" +
           digVal.toLatin1() + "</digVal><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + Esc(xMotivo) +
           "</xMotivo></infProt></protMDFe>";
}
}  // namespace

QHash<QString, QString> TSefazSimulada::MDFeAutorizados() const {
    std::lock_guard l(m_trava);
    return m_mdfes;
}
void TSefazSimulada::AutorizarMDFe(const QString& chave, const QString& protocolo) {
    std::lock_guard l(m_trava);
    m_mdfes.insert(chave, protocolo);
}
void TSefazSimulada::EncerrarMDFe(const QString& chave) {
    std::lock_guard l(m_trava);
    m_mdfesEncerrados << chave;
}
void TSefazSimulada::CancelarMDFe(const QString& chave) {
    std::lock_guard l(m_trava);
    m_mdfesCancelados << chave;
}

QByteArray TSefazSimulada::ResponderMDFe(const QString& caminho, const QString& acao, void* c, int& espera, int& http) {
    xmlNode* corpo = static_cast<xmlNode*>(c);
    xmlNode* raiz = Primeiro(corpo);
    TDocXml descompactado;
    if (!raiz) {
        try {
            descompactado = LerXmlSeguro(TClienteCTe::Gunzip(QByteArray::fromBase64(TextoXml(corpo).trimmed().toLatin1())));
            raiz = RaizXml(descompactado.get());
        } catch (const std::exception&) {
            raiz = nullptr;
        }
    }
    const QString nome = NomeXml(raiz);
    {
        std::lock_guard l(m_trava);
        m_requisicoes << nome;
        m_chamadas.push_back({caminho, acao, nome});
    }
    const TServicoMDFeSim* servico = nullptr;
    for (const TServicoMDFeSim& s : kServicos)
        if (nome == QLatin1String(s.raiz)) servico = &s;
    const QString wsdl = servico ? QStringLiteral("http://www.portalfiscal.inf.br/mdfe/wsdl/") + QLatin1String(servico->servico) : QString();
    if (!servico || acao != wsdl + '/' + QLatin1String(servico->operacao)) {
        http = 500;
        Recusou(QStringLiteral("acao SOAP desconhecida: ") + acao);
        return Falha(QStringLiteral("Unable to handle request. The action '%1' was not recognized.").arg(acao));
    }
    if (!caminho.section('/', -1).toLower().contains(QString::fromLatin1(servico->servico).toLower())) {
        http = 404;
        Recusou(QStringLiteral("endereco de outro servico: ") + caminho);
        return "<html><body><h1>404 - Not Found</h1></body></html>";
    }
    if (nome == QLatin1String("MDFe")) return RespostaMDFeRecepcao(raiz, espera);
    if (nome == QLatin1String("consSitMDFe")) return RespostaMDFeConsulta(raiz, espera);
    if (nome == QLatin1String("consMDFeNaoEnc")) return RespostaMDFeNaoEncerrados(raiz, espera);
    if (nome == QLatin1String("eventoMDFe")) return RespostaMDFeEvento(raiz, espera);
    return RespostaMDFeStatus(raiz, espera, http);
}

QByteArray TSefazSimulada::RespostaMDFeStatus(void* r, int& espera, int& http) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    TPasso p = ProximoPasso(107);
    http = p.http;
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    return Envelope("<retConsStatServMDFe " + kNs + "><tpAmb>" + TextoDe(raiz, "tpAmb").toLatin1() +
                        "</tpAmb><verAplic>SIM-MDFE-1.0</verAplic><cStat>" + QByteArray::number(p.cStat) + "</cStat><xMotivo>" +
                        Esc(p.xMotivo.isEmpty() ? MotivoDoStatus(p.cStat) : p.xMotivo) + "</xMotivo><cUF>43</cUF><dhRecbto>" +
                        Agora() + "</dhRecbto></retConsStatServMDFe>",
                    "MDFeStatusServico");
}

QByteArray TSefazSimulada::RespostaMDFeRecepcao(void* r, int& espera) {
    xmlNode* mdfe = static_cast<xmlNode*>(r);
    xmlNode* inf = FilhoXml(mdfe, "infMDFe");
    const QString chave = AtributoXml(inf, "Id").mid(4);
    const QString tpAmb = TextoDe(FilhoXml(inf, "ide"), "tpAmb");
    const QString tpEmis = TextoDe(FilhoXml(inf, "ide"), "tpEmis");
    TDocXml sozinho = Sozinho(mdfe);
    QStringList erros = EsquemaFiscal::Validar(sozinho.get(), Pasta(m_pastaEsquemas) + QStringLiteral("mdfe_v3.00.xsd"));
    if (xmlNode* rodo = BuscarXml(FilhoXml(inf, "infModal"), "rodo")) {
        TDocXml d = Sozinho(rodo);
        erros += EsquemaFiscal::Validar(d.get(), Pasta(m_pastaEsquemas) + QStringLiteral("mdfeModalRodoviario_v3.00.xsd"));
    } else {
        erros << QStringLiteral("sem o modal rodoviario");
    }
    QString recusa;
    if (!erros.isEmpty()) recusa = QStringLiteral("225 Rejeicao: Falha no Schema XML do MDFe ") + erros.first();
    else if (!AssinaturaXml::Verificar(sozinho.get())) recusa = QStringLiteral("297 Rejeicao: Assinatura difere do calculado");
    else if (!ChaveAcesso::Valida(chave) || chave.mid(34, 1) != tpEmis) recusa = QStringLiteral("236 Rejeicao: Chave de Acesso invalida");
    const QString digVal = TextoDe(FilhoXml(mdfe, "Signature"), "DigestValue").trimmed();
    int cStat = 0;
    QString xMotivo, nProt;
    if (!recusa.isEmpty()) {
        Recusou(recusa);
        cStat = recusa.left(3).toInt();
        xMotivo = recusa.mid(4);
    } else {
        bool jaTem = false;
        {
            std::lock_guard l(m_trava);
            jaTem = m_mdfes.contains(chave);
        }
        TPasso p = ProximoPasso(jaTem ? 204 : 100);
        espera = p.segundosSemResposta;
        if (!p.bruto.isEmpty()) return p.bruto;
        cStat = p.cStat;
        xMotivo = !p.xMotivo.isEmpty() ? p.xMotivo
                  : cStat == 100       ? QStringLiteral("Autorizado o uso do MDF-e")
                  : cStat == 204       ? QStringLiteral("Rejeicao: Duplicidade de MDF-e")
                                       : QStringLiteral("Rejeicao");
        if (cStat == 100) {
            nProt = QString::number(m_protocolo++);
            std::lock_guard l(m_trava);
            m_mdfes.insert(chave, nProt);
            m_mdfesDigests.insert(chave, digVal);
        }
        // An answer that is lost (the authority authorised it, the line went quiet).
        if (espera > 0) return {};
    }
    return Envelope("<retMDFe " + kNs + "><tpAmb>" + tpAmb.toLatin1() + "</tpAmb><cUF>" + chave.left(2).toLatin1() +
                        "</cUF><verAplic>SIM-MDFE-1.0</verAplic><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" +
                        Esc(xMotivo) + "</xMotivo>" + (cStat == 100 ? ProtMDFe(tpAmb, chave, nProt, digVal, cStat, xMotivo) : QByteArray()) +
                        "</retMDFe>",
                    "MDFeRecepcaoSinc");
}

QByteArray TSefazSimulada::RespostaMDFeConsulta(void* r, int& espera) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    const QString chave = TextoDe(raiz, "chMDFe").trimmed();
    const QString tpAmb = TextoDe(raiz, "tpAmb").trimmed();
    QString nProt, digVal;
    int padrao = 217;
    {
        std::lock_guard l(m_trava);
        if (m_mdfesCancelados.contains(chave)) padrao = 101;
        else if (m_mdfesEncerrados.contains(chave)) padrao = 132;
        else if (m_mdfes.contains(chave)) padrao = 100;
        nProt = m_mdfes.value(chave);
        digVal = m_mdfesDigests.value(chave);
    }
    TPasso p = ProximoPasso(padrao);
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    const QString xMotivo = !p.xMotivo.isEmpty() ? p.xMotivo
                            : p.cStat == 100     ? QStringLiteral("Autorizado o uso do MDF-e")
                            : p.cStat == 101     ? QStringLiteral("Cancelamento de MDF-e homologado")
                            : p.cStat == 132     ? QStringLiteral("Encerramento de MDF-e homologado")
                            : p.cStat == 217     ? QStringLiteral("Rejeicao: MDF-e nao consta na base de dados da SEFAZ")
                                                 : QStringLiteral("Rejeicao");
    const bool comProtocolo = !nProt.isEmpty() && (p.cStat == 100 || p.cStat == 101 || p.cStat == 132);
    return Envelope("<retConsSitMDFe " + kNs + "><tpAmb>" + tpAmb.toLatin1() + "</tpAmb><verAplic>SIM-MDFE-1.0</verAplic><cStat>" +
                        QByteArray::number(p.cStat) + "</cStat><xMotivo>" + Esc(xMotivo) + "</xMotivo><cUF>" + chave.left(2).toLatin1() +
                        "</cUF>" + (comProtocolo ? ProtMDFe(tpAmb, chave, nProt, digVal, 100, QStringLiteral("Autorizado o uso do MDF-e"))
                                                 : QByteArray()) +
                        "</retConsSitMDFe>",
                    "MDFeConsulta");
}

QByteArray TSefazSimulada::RespostaMDFeNaoEncerrados(void* r, int& espera) {
    xmlNode* raiz = static_cast<xmlNode*>(r);
    TDocXml sozinho = Sozinho(raiz);
    const QStringList erros = EsquemaFiscal::Validar(sozinho.get(), Pasta(m_pastaEsquemas) + QStringLiteral("consMDFeNaoEnc_v3.00.xsd"));
    const QString doc = !TextoDe(raiz, "CNPJ").isEmpty() ? TextoDe(raiz, "CNPJ").trimmed() : TextoDe(raiz, "CPF").trimmed();
    QByteArray lista;
    if (erros.isEmpty()) {
        std::lock_guard l(m_trava);
        for (auto i = m_mdfes.cbegin(); i != m_mdfes.cend(); ++i)
            if (i.key().mid(6, 14).endsWith(doc) && !m_mdfesEncerrados.contains(i.key()) && !m_mdfesCancelados.contains(i.key()))
                lista += "<infMDFe><chMDFe>" + i.key().toLatin1() + "</chMDFe><nProt>" + i.value().toLatin1() + "</nProt></infMDFe>";
    } else {
        Recusou(erros.first());
    }
    TPasso p = erros.isEmpty() ? ProximoPasso(lista.isEmpty() ? 112 : 111) : TPasso{};
    if (!erros.isEmpty()) p.cStat = 215;
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    const QString xMotivo = !p.xMotivo.isEmpty() ? p.xMotivo
                            : p.cStat == 111     ? QStringLiteral("Consulta nao encerrados localizou MDF-e nessa situacao")
                            : p.cStat == 112     ? QStringLiteral("Consulta nao encerrados nao localizou MDF-e nessa situacao")
                                                 : QStringLiteral("Rejeicao: Falha no schema XML");
    return Envelope("<retConsMDFeNaoEnc " + kNs + "><tpAmb>" + TextoDe(raiz, "tpAmb").toLatin1() +
                        "</tpAmb><verAplic>SIM-MDFE-1.0</verAplic><cStat>" + QByteArray::number(p.cStat) + "</cStat><xMotivo>" +
                        Esc(xMotivo) + "</xMotivo><cUF>43</cUF>" + (p.cStat == 111 ? lista : QByteArray()) + "</retConsMDFeNaoEnc>",
                    "MDFeConsNaoEnc");
}

QByteArray TSefazSimulada::RespostaMDFeEvento(void* r, int& espera) {
    xmlNode* ev = static_cast<xmlNode*>(r);
    xmlNode* inf = FilhoXml(ev, "infEvento");
    const QString chave = TextoDe(inf, "chMDFe").trimmed();
    const QString tpEvento = TextoDe(inf, "tpEvento").trimmed();
    TDocXml sozinho = Sozinho(ev);
    QStringList erros = EsquemaFiscal::Validar(sozinho.get(), Pasta(m_pastaEsquemas) + QStringLiteral("eventoMDFe_v3.00.xsd"));
    const QString detalhe = DetalheDoEvento(tpEvento);
    if (detalhe.isEmpty()) erros << QStringLiteral("tpEvento desconhecido: ") + tpEvento;
    else if (xmlNode* det = Primeiro(FilhoXml(inf, "detEvento"))) {
        TDocXml d = Sozinho(det);
        erros += EsquemaFiscal::Validar(d.get(), Pasta(m_pastaEsquemas) + detalhe);
    }
    int padrao = 135;
    QString motivo;
    if (!erros.isEmpty()) {
        padrao = 215;
        motivo = QStringLiteral("Rejeicao: Falha no schema XML ") + erros.first();
    } else if (!AssinaturaXml::Verificar(sozinho.get())) {
        padrao = 297;
        motivo = QStringLiteral("Rejeicao: Assinatura difere do calculado");
    } else if (EventoJaRegistrado(chave, tpEvento, TextoDe(inf, "nSeqEvento"))) {
        padrao = 631;
        motivo = QStringLiteral("Rejeicao: Duplicidade de evento");
    } else if (tpEvento == QLatin1String("110112")) {
        std::lock_guard l(m_trava);
        if (m_mdfesEncerrados.contains(chave)) {
            padrao = 631;
            motivo = QStringLiteral("Rejeicao: MDF-e ja encerrado");
        }
    }
    if (!motivo.isEmpty()) Recusou(motivo);
    TPasso p = padrao == 135 ? ProximoPasso(135) : TPasso{};
    if (padrao != 135) p.cStat = padrao;
    espera = p.segundosSemResposta;
    if (!p.bruto.isEmpty()) return p.bruto;
    const bool registrado = p.cStat == 135 || p.cStat == 136;
    const QString nProt = registrado ? QString::number(m_protocolo++) : QString();
    if (registrado) {
        std::lock_guard l(m_trava);
        if (tpEvento == QLatin1String("110111")) m_mdfesCancelados << chave;
        if (tpEvento == QLatin1String("110112")) m_mdfesEncerrados << chave;
        m_eventosRegistrados << IdDoEvento(chave, tpEvento, TextoDe(inf, "nSeqEvento"));
    }
    const QString xMotivo = !p.xMotivo.isEmpty() ? p.xMotivo
                            : registrado         ? QStringLiteral("Evento registrado e vinculado a MDF-e")
                                                 : motivo.isEmpty() ? QStringLiteral("Rejeicao") : motivo;
    return Envelope("<retEventoMDFe " + kNs + "><infEvento><tpAmb>" + TextoDe(inf, "tpAmb").toLatin1() +
                        "</tpAmb><verAplic>SIM-MDFE-1.0</verAplic><cOrgao>" + TextoDe(inf, "cOrgao").toLatin1() + "</cOrgao><cStat>" +
                        QByteArray::number(p.cStat) + "</cStat><xMotivo>" + Esc(xMotivo) + "</xMotivo><chMDFe>" + chave.toLatin1() +
                        "</chMDFe><tpEvento>" + tpEvento.toLatin1() + "</tpEvento><nSeqEvento>" + TextoDe(inf, "nSeqEvento").toLatin1() +
                        "</nSeqEvento><dhRegEvento>" + Agora() + "</dhRegEvento>" +
                        (nProt.isEmpty() ? QByteArray() : "<nProt>" + nProt.toLatin1() + "</nProt>") + "</infEvento></retEventoMDFe>",
                    "MDFeRecepcaoEvento");
}
