#include "fiscal/transport/DmMDFe.h"

#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/OfflineCTe.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDate>
#include <QRegularExpression>

namespace {
const QString kMDFe = QStringLiteral("MDFe");

QByteArray Esc(const QString& t) { return EscaparTextoXml(t, false).toUtf8(); }
QByteArray Num(double v) { return QByteArray::number(v, 'f', 2); }

QString Documento(const QString& texto) { return LimparDocumento(texto); }

QByteArray Tag(const char* nome, const QByteArray& valor) { return QByteArray("<") + nome + ">" + valor + "</" + nome + ">"; }

// infPag of the payment events; the change carries no advance indicator.
QByteArray InfPag(const TMDFePagtoEvento& p, bool comAntecipacao) {
    QByteArray x = "<infPag>";
    if (!p.xNome.trimmed().isEmpty()) x += Tag("xNome", Esc(p.xNome.simplified().left(60)));
    if (!p.idEstrangeiro.trimmed().isEmpty()) x += Tag("idEstrangeiro", Esc(p.idEstrangeiro.trimmed()));
    else {
        const QString d = Documento(p.CPFCNPJ);
        x += Tag(d.size() == 11 ? "CPF" : "CNPJ", d.toLatin1());
    }
    for (const TMDFePagtoCompItem& c : p.comp) {
        x += "<Comp>" + Tag("tpComp", c.tpComp <= 3 ? "0" + QByteArray::number(c.tpComp + 1) : QByteArray("99")) +
             Tag("vComp", Num(c.vComp));
        if (!c.xComp.trimmed().isEmpty()) x += Tag("xComp", Esc(c.xComp.simplified().left(60)));
        x += "</Comp>";
    }
    x += Tag("vContrato", Num(p.vContrato)) + Tag("indPag", QByteArray::number(p.indPag == 1 ? 1 : 0));
    if (comAntecipacao && p.indAntecipa) x += Tag("indAntecipaAdiant", "1");
    // The layout requires the bank group: a PIX key or an IPEF's CNPJ stands without a bank code.
    if (!p.codBanco.trimmed().isEmpty() || !p.PIX.trimmed().isEmpty() || !p.CNPJIPEF.trimmed().isEmpty()) {
        x += "<infBanc>";
        if (!p.PIX.trimmed().isEmpty()) x += Tag("PIX", Esc(p.PIX.trimmed()));
        else if (!p.CNPJIPEF.trimmed().isEmpty()) x += Tag("CNPJIPEF", Documento(p.CNPJIPEF).toLatin1());
        else x += Tag("codBanco", Esc(p.codBanco.trimmed())) + Tag("codAgencia", Esc(p.codAgencia.trimmed()));
        x += "</infBanc>";
    }
    return x + "</infPag>";
}

void ConferirPagamento(const TMDFePagtoEvento& p) {
    if (p.comp.empty()) throw Excecao(QStringLiteral("Informe ao menos um componente do pagamento."));
    for (const TMDFePagtoCompItem& c : p.comp)
        if (c.tpComp < 0 || c.tpComp > 4)
            throw Excecao(QStringLiteral("Tipo de componente inválido: use 01 (vale-pedágio), 02 (impostos), 03 (despesas), "
                                         "04 (frete) ou 99 (outros)."));
    if (p.vContrato < 0) throw Excecao(QStringLiteral("O valor do contrato não pode ser negativo."));
}
}  // namespace

struct TDmMDFe::TEvento {
    QString chave, cnpj;
    int tipo = 0, seq = 1;
    QByteArray detalhe;   // the element inside detEvento
    QString xsd, nome;
};

int TipoComponenteDoCodigo(const QString& codigo) {
    const QString c = codigo.trimmed();
    if (c == QLatin1String("01")) return 0;
    if (c == QLatin1String("02")) return 1;
    if (c == QLatin1String("03")) return 2;
    if (c == QLatin1String("04")) return 3;
    if (c == QLatin1String("99")) return 4;
    return -1;
}

QStringList ChavesDoTexto(const QString& texto) {
    QStringList r;
    for (const QString& pedaco : texto.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts))
        if (pedaco.size() == 44 && !r.contains(pedaco)) r << pedaco;
    return r;
}

namespace {
// An event row written before sending and not yet answered (no CSTAT).
struct TEventoPendente {
    int linha = 0, seq = 0;
    QByteArray xml;
};
TEventoPendente EventoPendente(TConexao& c, const QString& chave, int tipo) {
    TConsulta q(c, QStringLiteral("select first 1 e.CODIGO, e.N_SEQ_EVENTO, e.XML_EVENTO from MDFE_EVENTOS e join MDFE_MASTER m on "
                                  "m.CODIGO = e.FK_MDFE_MASTER where m.CHAVE = :C and e.TIPO_EVENTO = :T and e.CSTAT is null order by e.CODIGO"));
    q.Param("C").ComoTexto(chave);
    q.Param("T").ComoInteiro(tipo);
    q.Abrir();
    if (q.Vazia()) return {};
    return {q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoTexto().toUtf8()};
}
// The event as it leaves, committed first: a program that dies waiting for the answer leaves it here, with its
// sequence taken, for the next try to send again.
int GuardarPendente(TConexao& c, const QString& chave, int tipo, int seq, const QByteArray& xml, int usuario) {
    int linha = 0;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta m(c, QStringLiteral("SELECT FIRST 1 CODIGO FROM MDFE_MASTER WHERE CHAVE = :K ORDER BY CODIGO"), &tr);
        m.Param("K").ComoTexto(chave);
        m.Abrir();
        TConsulta i(c, QStringLiteral("INSERT INTO MDFE_EVENTOS (CODIGO, FK_MDFE_MASTER, TIPO_EVENTO, N_SEQ_EVENTO, DH_EVENTO, XML_EVENTO, "
                                      "USUARIO) VALUES (GEN_ID(GEN_MDFE_EVENTOS, 1), :M, :T, :Q, LOCALTIMESTAMP, :X, :U) RETURNING CODIGO"), &tr);
        // A key no manifest has is still logged, under code 0.
        i.Param("M").ComoInteiro(m.Vazia() ? 0 : m.Campo(0).ComoInteiro());
        i.Param("T").ComoInteiro(tipo);
        i.Param("Q").ComoInteiro(seq);
        i.Param("X").ComoTexto(QString::fromUtf8(xml));
        // The user who sent it (not the company's code).
        i.Param("U").ComoInteiro(usuario);
        i.Executar();
        linha = i.Campo(0).ComoInteiro();
    });
    return linha;
}
// Refused: the authority holds nothing, so neither does the shop.
void ExcluirPendente(TConexao& c, int linha) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta d(c, QStringLiteral("DELETE FROM MDFE_EVENTOS WHERE CODIGO = :L AND CSTAT IS NULL"), &tr);
        d.Param("L").ComoInteiro(linha);
        d.Executar();
    });
}
}  // namespace

std::vector<TEventoPendenteMDFe> EventosPendentesMDFe(TConexao& c, int codigoManifesto) {
    TConsulta q(c, QStringLiteral("select TIPO_EVENTO, N_SEQ_EVENTO, DH_EVENTO from MDFE_EVENTOS where FK_MDFE_MASTER = :M and CSTAT is null "
                                  "order by CODIGO"));
    q.Param("M").ComoInteiro(codigoManifesto);
    q.Abrir();
    std::vector<TEventoPendenteMDFe> r;
    for (; !q.Eof(); q.Proximo()) r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoDataHora()});
    return r;
}

int ProximaSequenciaEventoMDFe(TConexao& conexao, const QString& chave) {
    TConsulta q(conexao, QStringLiteral("select max(e.N_SEQ_EVENTO) from MDFE_EVENTOS e join MDFE_MASTER m on m.CODIGO = e.FK_MDFE_MASTER "
                                        "where m.CHAVE = :C"));
    q.Param("C").ComoTexto(ChaveSemPrefixo(chave));
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? 1 : q.Campo(0).ComoInteiro() + 1;
}

QString ProtocoloEncerramentoMDFe(TConexao& conexao, const QString& chave) {
    TConsulta q(conexao, QStringLiteral("select first 1 e.N_PROT from MDFE_EVENTOS e join MDFE_MASTER m on m.CODIGO = e.FK_MDFE_MASTER "
                                        "where m.CHAVE = :C and e.TIPO_EVENTO = 110112 order by e.DH_EVENTO desc"));
    q.Param("C").ComoTexto(ChaveSemPrefixo(chave));
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

TComponenteMDFe TDmMDFe::ConfiguraMDFe(TConexao& conexao, int empresa) {
    const TConfiguracaoCTe cte = TdmCTe::ConfiguraCTe(conexao, empresa, TModeloCTe::moCTe);
    TConsulta q(conexao, QStringLiteral("select MDFE_PATH_SCHEMA from VENDAS_PARAMETROS where EMPRESA = :E"));
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    TComponenteMDFe c;
    c.tpAmb = cte.tpAmb;
    c.pastaEsquemas = EsquemaFiscal::PastaEmUso(q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed());
    c.certificado = TdmCTe::AbrirCertificado(cte);
    return c;
}

TDmMDFe::TDmMDFe(TConexao& conexao, TComponenteMDFe componente, int usuario)
    : m_conexao(conexao), m_comp(std::move(componente)), m_usuario(usuario) {}

QString TDmMDFe::ProtocoloDoManifesto(const QString& chave) const {
    TConsulta q(m_conexao, QStringLiteral("select first 1 PROTOCOLO from MDFE_MASTER where CHAVE = :C order by CODIGO"));
    q.Param("C").ComoTexto(chave);
    q.Abrir();
    const QString p = q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
    if (p.isEmpty()) throw Excecao(QStringLiteral("O MDF-e desta chave não tem protocolo de autorização: nada foi enviado."));
    return p;
}

bool TDmMDFe::EnviarCancelEncerramento(const QString&, const QString&, const QString&, const QString&) {
    // The event exists in no MDF-e layout this program writes yet.
    throw Excecao(QStringLiteral("O cancelamento do encerramento do MDF-e (evento 110113) ainda não existe no leiaute do MDF-e em uso; "
                                 "nada foi enviado."));
}

bool TDmMDFe::EnviarCancelamento(const QString& chave, const QString& protocolo, const QString& justificativa,
                                 const QString& cnpjEmit) {
    if (!JustificativaValida(justificativa)) throw Excecao(QStringLiteral("Informe o motivo, com no mínimo 15 caracteres."));
    TEvento ev{chave, cnpjEmit, 110111, 1, {}, QStringLiteral("evCancMDFe_v3.00.xsd"), QStringLiteral("cancelamento")};
    ev.detalhe = "<evCancMDFe><descEvento>Cancelamento</descEvento>" + Tag("nProt", protocolo.trimmed().toLatin1()) +
                 Tag("xJust", Esc(NormalizarJustificativa(justificativa))) + "</evCancMDFe>";
    return Enviar(ev);
}

bool TDmMDFe::EnviarEncerramento(const QString& chave, const QString& protocolo, const QString& cnpjEmit, int codUF, int codMun) {
    if (codUF < 11 || codUF > 53 || codMun / 100000 != codUF)
        throw Excecao(QStringLiteral("Informe a UF e o município de encerramento (código do IBGE com 7 dígitos, começando pelo da UF)."));
    TEvento ev{chave, cnpjEmit, 110112, 1, {}, QStringLiteral("evEncMDFe_v3.00.xsd"), QStringLiteral("encerramento")};
    ev.detalhe = "<evEncMDFe><descEvento>Encerramento</descEvento>" + Tag("nProt", protocolo.trimmed().toLatin1()) +
                 Tag("dtEnc", Relogio::Agora().date().toString(Qt::ISODate).toLatin1()) + Tag("cUF", QByteArray::number(codUF)) +
                 Tag("cMun", QByteArray::number(codMun)) + "</evEncMDFe>";
    return Enviar(ev);
}

bool TDmMDFe::EnviarInclusaoCondutor(const QString& chave, const QString& cnpjEmit, const QString& xNome, const QString& cpf, int nSeq) {
    const QString doc = Documento(cpf);
    if (xNome.simplified().size() < 2) throw Excecao(QStringLiteral("Informe o nome do condutor."));
    if (doc.size() != 11 || doc.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
        throw Excecao(QStringLiteral("O CPF do condutor tem 11 dígitos."));
    TEvento ev{chave, cnpjEmit, 110114, nSeq, {}, QStringLiteral("evIncCondutorMDFe_v3.00.xsd"), QStringLiteral("inclusao de condutor")};
    ev.detalhe = "<evIncCondutorMDFe><descEvento>Inclusao Condutor</descEvento><condutor>" +
                 Tag("xNome", Esc(xNome.simplified().left(60))) + Tag("CPF", doc.toLatin1()) + "</condutor></evIncCondutorMDFe>";
    return Enviar(ev);
}

bool TDmMDFe::EnviarInclusaoDFe(const QString& chaveDada, const QString& cnpjEmit, const QStringList& chavesNFe, int, int nSeq) {
    if (chavesNFe.isEmpty()) throw Excecao(QStringLiteral("Informe ao menos uma chave NFe para inclusao"));
    const QString chave = ChaveSemPrefixo(chaveDada);
    const QString protocolo = ProtocoloDoManifesto(chave);
    TConsulta m(m_conexao, QStringLiteral("select first 1 m.ID_ORIGEM, o.DESCRICAO ORIGEM, m.ID_DESTINO, d.DESCRICAO DESTINO from MDFE_MASTER m "
                                          "left join CIDADE o on o.CODIGO = m.ID_ORIGEM left join CIDADE d on d.CODIGO = m.ID_DESTINO "
                                          "where m.CHAVE = :C order by m.CODIGO"));
    m.Param("C").ComoTexto(chave);
    m.Abrir();
    auto texto = [&](const char* c) { return m.Campo(QString::fromLatin1(c)).EhNulo() ? QString() : m.Campo(QString::fromLatin1(c)).ComoTexto().simplified(); };
    TEvento ev{chave, cnpjEmit, 110115, nSeq, {}, QStringLiteral("evInclusaoDFeMDFe_v3.00.xsd"), QStringLiteral("inclusao de DF-e")};
    ev.detalhe = "<evIncDFeMDFe><descEvento>Inclusao DF-e</descEvento>" + Tag("nProt", protocolo.toLatin1()) +
                 Tag("cMunCarrega", texto("ID_ORIGEM").toLatin1()) + Tag("xMunCarrega", Esc(texto("ORIGEM").left(60)));
    for (const QString& k : chavesNFe)
        ev.detalhe += "<infDoc>" + Tag("cMunDescarga", texto("ID_DESTINO").toLatin1()) + Tag("xMunDescarga", Esc(texto("DESTINO").left(60))) +
                      Tag("chNFe", ChaveSemPrefixo(k).toLatin1()) + "</infDoc>";
    ev.detalhe += "</evIncDFeMDFe>";
    return Enviar(ev);
}

bool TDmMDFe::EnviarPagtoOperacao(const QString& chave, const QString& cnpjEmit, const TMDFePagtoEvento& pagto, int nSeq) {
    ConferirPagamento(pagto);
    const QString protocolo = ProtocoloDoManifesto(ChaveSemPrefixo(chave));
    TEvento ev{chave, cnpjEmit, 110116, nSeq, {}, QStringLiteral("evPagtoOperMDFe_v3.00.xsd"), QStringLiteral("pagamento da operacao")};
    ev.detalhe = "<evPagtoOperMDFe><descEvento>Pagamento Operacao MDF-e</descEvento>" + Tag("nProt", protocolo.toLatin1()) +
                 "<infViagens><qtdViagens>00001</qtdViagens><nroViagem>00001</nroViagem></infViagens>" + InfPag(pagto, true) +
                 "</evPagtoOperMDFe>";
    return Enviar(ev);
}

bool TDmMDFe::EnviarAlteracaoPagto(const QString& chave, const QString& cnpjEmit, const TMDFePagtoEvento& pagto, int nSeq) {
    ConferirPagamento(pagto);
    const QString protocolo = ProtocoloDoManifesto(ChaveSemPrefixo(chave));
    TEvento ev{chave, cnpjEmit, 110117, nSeq, {}, QStringLiteral("evAlteracaoPagtoServMDFe_v3.00.xsd"),
               QStringLiteral("alteracao do pagamento")};
    ev.detalhe = "<evAlteracaoPagtoServMDFe><descEvento>Alteracao Pagamento Servico MDFe</descEvento>" + Tag("nProt", protocolo.toLatin1()) +
                 InfPag(pagto, false) + "</evAlteracaoPagtoServMDFe>";
    return Enviar(ev);
}

bool TDmMDFe::Enviar(const TEvento& ev) {
    const QString chave = ChaveSemPrefixo(ev.chave);
    const QString cnpj = Documento(ev.cnpj);
    if (chave.size() != 44) throw Excecao(QStringLiteral("A chave do MDF-e tem 44 dígitos."));
    if (ev.seq < 1 || ev.seq > 99) throw Excecao(QStringLiteral("A sequência do evento vai de 1 a 99."));
    LogPasso(kMDFe, QStringLiteral("enviar evento"), ev.nome + QStringLiteral(" | chave ") + chave);
    const QByteArray seq = QByteArray::number(ev.seq).rightJustified(2, '0');
    const QByteArray xml = "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento Id=\"ID" +
                           QByteArray::number(ev.tipo) + chave.toLatin1() + seq.rightJustified(3, '0') + "\">" +
                           Tag("cOrgao", chave.left(2).toLatin1()) + Tag("tpAmb", QByteArray::number(m_comp.tpAmb)) +
                           Tag(cnpj.size() == 11 ? "CPF" : "CNPJ", cnpj.toLatin1()) + Tag("chMDFe", chave.toLatin1()) +
                           Tag("dhEvento", FormatarDataHoraUTC(Relogio::Agora()).toLatin1()) + Tag("tpEvento", QByteArray::number(ev.tipo)) +
                           Tag("nSeqEvento", QByteArray::number(ev.seq)) + "<detEvento versaoEvento=\"3.00\">" + ev.detalhe +
                           "</detEvento></infEvento></eventoMDFe>";
    const QByteArray assinado = AssinarEventoMDFe(xml, *m_comp.certificado, m_comp.pastaEsquemas, ev.xsd);
    // An event of this kind sent before whose answer was never written down (the program died, or no answer came) goes
    // again as it was: the authority either registers it now or says it already has it; only then a new one is sent.
    // The same event typed again (a retry) is that pending one; a driver, a document or a payment with other contents
    // still goes after it, and a cancelling or closing needs no second one.
    const TEventoPendente pendente = EventoPendente(m_conexao, chave, ev.tipo);
    if (pendente.linha > 0) {
        LogPasso(kMDFe, QStringLiteral("reenviar evento pendente"), QStringLiteral("%1 | chave %2 | sequencia %3").arg(ev.nome, chave).arg(pendente.seq));
        const bool mesmoEvento = ev.tipo == 110111 || ev.tipo == 110112 || pendente.xml.contains("<detEvento versaoEvento=\"3.00\">" + ev.detalhe + "</detEvento>");
        if (Entregar(chave, ev.tipo, pendente.linha, pendente.xml, true) && mesmoEvento) return true;
    }
    return Entregar(chave, ev.tipo, GuardarPendente(m_conexao, chave, ev.tipo, ev.seq, assinado, m_usuario), assinado, false);
}

bool TDmMDFe::ReenviarPendente(const QString& chaveDada, int tipo) {
    const QString chave = ChaveSemPrefixo(chaveDada);
    const TEventoPendente pendente = EventoPendente(m_conexao, chave, tipo);
    if (pendente.linha <= 0) throw Excecao(QStringLiteral("Este MDF-e não tem evento %1 pendente.").arg(tipo));
    LogPasso(kMDFe, QStringLiteral("reenviar evento pendente"), QStringLiteral("tipo %1 | chave %2 | sequencia %3").arg(tipo).arg(chave).arg(pendente.seq));
    return Entregar(chave, tipo, pendente.linha, pendente.xml, true);
}

bool TDmMDFe::Entregar(const QString& chave, int tipo, int linha, const QByteArray& assinado, bool reenvio) {
    TConfigClienteMDFe cfg;
    cfg.tpAmb = m_comp.tpAmb;
    cfg.arquivoCAs = m_comp.arquivoCAs;
    cfg.limiteSegundos = m_comp.limiteSegundos;
    TRespostaCTe r;
    try {
        r = TClienteMDFe(cfg, m_comp.certificado).EnviarEvento(assinado);
    } catch (const std::exception& e) {
        // Whether it arrived is unknown: the row stays pending and the next try sends this same event.
        LogAviso(kMDFe, QStringLiteral("evento sem resposta"), QStringLiteral("chave %1 | tipo %2 | %3").arg(chave).arg(tipo).arg(MensagemDaExcecao(e)));
        throw;
    }
    // 631 to a resend: the authority registered this same event the first time.
    const bool registrado = r.cStat == 135 || r.cStat == 136 || (reenvio && r.cStat == 631);
    if (!registrado) {
        ExcluirPendente(m_conexao, linha);
        if (reenvio) return false;
        throw Excecao(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo.trimmed()));
    }
    const char* situacao = tipo == 110111 ? "C" : tipo == 110112 ? "E" : nullptr;
    EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
        TConsulta i(m_conexao, QStringLiteral("UPDATE MDFE_EVENTOS SET DH_EVENTO = LOCALTIMESTAMP, N_PROT = :P, CSTAT = :S, X_MOTIVO = :MOT "
                                              "WHERE CODIGO = :L"), &tr);
        i.Param("P").ComoTexto(r.protocolo.nProt.left(20));
        i.Param("S").ComoInteiro(r.cStat);
        i.Param("MOT").ComoTexto(r.xMotivo.left(255));
        i.Param("L").ComoInteiro(linha);
        i.Executar();
        if (!situacao) return;
        TConsulta u(m_conexao, QStringLiteral("UPDATE MDFE_MASTER SET SITUACAO = :S WHERE CHAVE = :K"), &tr);
        u.Param("S").ComoTexto(QString::fromLatin1(situacao));
        u.Param("K").ComoTexto(chave);
        u.Executar();
    });
    LogInfo(kMDFe, QStringLiteral("evento registrado"), QStringLiteral("chave %1 | tipo %2 | cStat %3").arg(chave).arg(tipo).arg(r.cStat));
    return true;
}
