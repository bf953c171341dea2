#include "sim/nfse/NFSeIPMSimulada.h"

#include "platform/fiscal/Xml.h"

#include <libxml/tree.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
const char* kSucesso = "00001 - Sucesso";

QByteArray Retorno(const QStringList& codigos, const QString& resto = {}) {
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem>");
    for (const QString& c : codigos) x += QStringLiteral("<codigo>") + c.toHtmlEscaped() + QStringLiteral("</codigo>");
    x += QStringLiteral("</mensagem>") + resto + QStringLiteral("</retorno>");
    return x.toLatin1();
}

bool Casa(const QString& valor, const char* padrao) { return QRegularExpression(QLatin1String(padrao)).match(valor).hasMatch(); }

// The raw text of an element of the request, tags included (the request is
// well-formed: checked before).
QString Bloco(const QString& xml, const QString& tag) {
    const qsizetype i = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char('>'));
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype f = xml.indexOf(fecha, i);
    return i < 0 || f < 0 ? QString() : xml.mid(i, f + fecha.size() - i);
}

QString Miolo(const QString& bloco, const QString& tag) {
    const int abre = static_cast<int>(tag.size()) + 2;
    return bloco.isEmpty() ? QString() : bloco.mid(abre, bloco.size() - abre - abre - 1);
}

// The file "f1" of a multipart form; empty when missing.
QByteArray ArquivoF1(const QByteArray& tipo, const QByteArray& corpo) {
    const qsizetype b = tipo.indexOf("boundary=");
    if (b < 0) return {};
    const QByteArray fronteira = "--" + tipo.mid(b + 9).trimmed();
    for (qsizetype i = corpo.indexOf(fronteira); i >= 0;) {
        const qsizetype proxima = corpo.indexOf(fronteira, i + fronteira.size());
        if (proxima < 0) break;
        const QByteArray parte = corpo.mid(i + fronteira.size(), proxima - i - fronteira.size());
        const qsizetype fimCabecalho = parte.indexOf("\r\n\r\n");
        if (fimCabecalho >= 0 && parte.left(fimCabecalho).contains("name=\"f1\"")) {
            QByteArray conteudo = parte.mid(fimCabecalho + 4);
            if (conteudo.endsWith("\r\n")) conteudo.chop(2);
            return conteudo;
        }
        i = proxima;
    }
    return {};
}

// The first field of the layout out of its pattern; empty when none.
QString ForaDoLeiaute(xmlNode* raiz) {
    const struct {
        const char* pai;
        const char* nome;
        const char* padrao;
    } campos[] = {
        {"rps", "nro_recibo_provisorio", "^[1-9]\\d{0,11}$"},
        {"rps", "serie_recibo_provisorio", "^\\d{1,5}$"},
        {"rps", "data_emissao_recibo_provisorio", "^\\d{2}/\\d{2}/\\d{4}$"},
        {"rps", "hora_emissao_recibo_provisorio", "^\\d{2}:\\d{2}:\\d{2}$"},
        {"nf", "valor_total", "^\\d{1,13},\\d{2}$"},
        {"prestador", "cpfcnpj", "^(\\d{11}|[0-9A-Z]{12}\\d{2})$"},
        {"prestador", "cidade", "^\\d{7}$"},
        {"tomador", "tipo", "^[FJE]$"},
        {"tomador", "cpfcnpj", "^(\\d{11}|[0-9A-Z]{12}\\d{2})$"},
        {"tomador", "nome_razao_social", "^.{1,100}$"},
        {"tomador", "cidade", "^\\d{7}$"},
        {"lista", "codigo_item_lista_servico", "^\\d{3,4}$"},
        {"lista", "unidade_quantidade", "^\\d{1,10}(,\\d{1,4})?$"},
        {"lista", "unidade_valor_unitario", "^\\d{1,13},\\d{2}$"},
        {"lista", "aliquota_item_lista_servico", "^\\d{1,2},\\d{2}$"},
        {"lista", "situacao_tributaria", "^[012678]$"},
        {"lista", "valor_tributavel", "^\\d{1,13},\\d{2}$"},
        {"lista", "descritivo", "^[\\s\\S]{1,2000}$"},
    };
    for (const auto& c : campos) {
        xmlNode* pai = BuscarXml(raiz, c.pai);
        if (!pai || !Casa(TextoDe(pai, c.nome).trimmed(), c.padrao)) return QLatin1String(c.pai) + QLatin1Char('/') + QLatin1String(c.nome);
    }
    const QString nbs = TextoDe(BuscarXml(raiz, "lista"), "codigo_nbs");
    if (!nbs.isEmpty() && !Casa(nbs, "^\\d{9}$")) return QStringLiteral("lista/codigo_nbs");
    return {};
}
}  // namespace

TNFSeIPMSimulada::TNFSeIPMSimulada(QString aUsuario, QString aSenha, QString aCnpj, QString aIM)
    : TServicoHttpsDeTeste(QStringLiteral("ipm-sim-ca.pem"), false),
      m_usuario(std::move(aUsuario)),
      m_senha(std::move(aSenha)),
      m_cnpj(std::move(aCnpj)),
      m_im(std::move(aIM)) {
    QDir().mkpath(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse"));
    Iniciar();
}

TNFSeIPMSimulada::~TNFSeIPMSimulada() { Parar(); }

QString TNFSeIPMSimulada::Base() const { return QStringLiteral("https://127.0.0.1:%1/?pg=rest&service=WNERestServiceNFSe").arg(Porta()); }

void TNFSeIPMSimulada::ReceberSemNumero(bool sim) {
    std::lock_guard l(m_trava);
    m_semNumero = sim;
}

void TNFSeIPMSimulada::CancelarForaDoSistema(const QString& numero) {
    std::lock_guard l(m_trava);
    for (TNota& n : m_notas)
        if (n.numero == numero) n.cancelada = true;
}

QList<TNFSeIPMSimulada::TNota> TNFSeIPMSimulada::Notas() const {
    std::lock_guard l(m_trava);
    return m_notas;
}

int TNFSeIPMSimulada::Testes() const {
    std::lock_guard l(m_trava);
    return m_testes;
}

QByteArray TNFSeIPMSimulada::Guardar(const QString& tipo, const QString& pedido, const QByteArray& resposta) {
    ++m_sequencia;
    const QString base = QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/ipm-%1-%2-%3").arg(Porta()).arg(m_sequencia).arg(tipo);
    QFile p(base + QStringLiteral("-pedido.xml"));
    if (p.open(QIODevice::WriteOnly)) p.write(pedido.toUtf8());
    QFile r(base + QStringLiteral("-resposta.xml"));
    if (r.open(QIODevice::WriteOnly)) r.write(resposta);
    return resposta;
}

QByteArray TNFSeIPMSimulada::Responder(const TPedido& p, int& http) {
    const QByteArray autorizacao = p.cabecalhos.value("authorization");
    if (autorizacao != "Basic " + (m_usuario + QLatin1Char(':') + m_senha).toUtf8().toBase64()) {
        http = 401;
        return Retorno({QStringLiteral("00010 - Usuário ou senha inválidos para o webservice")});
    }
    if (p.metodo != "POST") {
        http = 405;
        return Retorno({QStringLiteral("00020 - Método não permitido")});
    }
    const QByteArray arquivo = ArquivoF1(p.cabecalhos.value("content-type"), p.corpo);
    if (arquivo.isEmpty()) return Retorno({QStringLiteral("00030 - Arquivo XML não enviado (campo f1)")});
    TDocXml doc;
    try {
        doc = LerXmlSeguro(arquivo);
    } catch (const std::exception&) {
        return Retorno({QStringLiteral("00040 - XML mal formado")});
    }
    const QString xml = QString::fromUtf8(arquivo);
    xmlNode* raiz = RaizXml(doc.get());
    if (!raiz || NomeXml(raiz) != QLatin1String("nfse")) return Retorno({QStringLiteral("00041 - Elemento raiz nfse ausente")});
    if (FilhoXml(raiz, "pesquisa")) return Guardar(QStringLiteral("consulta"), xml, Consultar(xml));
    xmlNode* nf = FilhoXml(raiz, "nf");
    if (nf && TextoDe(nf, "situacao").trimmed() == QLatin1String("C")) return Guardar(QStringLiteral("cancelamento"), xml, Cancelar(xml));
    const QString fora = ForaDoLeiaute(raiz);
    if (!fora.isEmpty()) return Guardar(QStringLiteral("recusa"), xml, Retorno({QStringLiteral("00100 - Campo inválido ou ausente: ") + fora}));
    if (TextoDe(BuscarXml(raiz, "prestador"), "cpfcnpj").trimmed() != m_cnpj)
        return Guardar(QStringLiteral("recusa"), xml, Retorno({QStringLiteral("00110 - Prestador diferente do usuário do webservice")}));
    return Guardar(QStringLiteral("envio"), xml, Enviar(xml, TextoDe(raiz, "nfse_teste").trimmed() == QLatin1String("1")));
}

QByteArray TNFSeIPMSimulada::Enviar(const QString& xml, bool teste) {
    const QString rpsBloco = Bloco(xml, QStringLiteral("rps"));
    const QString rps = Miolo(Bloco(rpsBloco, QStringLiteral("nro_recibo_provisorio")), QStringLiteral("nro_recibo_provisorio"));
    const QString serie = Miolo(Bloco(rpsBloco, QStringLiteral("serie_recibo_provisorio")), QStringLiteral("serie_recibo_provisorio"));
    if (teste) {
        ++m_testes;
        return Retorno({QLatin1String(kSucesso)});   // validated, never issued
    }
    for (const TNota& n : m_notas)
        if (n.rps == rps && n.serieRps == serie) return Retorno({QStringLiteral("00150 - RPS %1 já utilizado na NFS-e %2").arg(rps, n.numero)});
    TNota n;
    n.numero = QString::number(m_notas.size() + 15);
    n.codigo = QStringLiteral("AUT%1X%2").arg(n.numero, QString::number(1000 + m_notas.size()));
    n.rps = rps;
    n.serieRps = serie;
    n.cnpjPrestador = m_cnpj;
    n.cidade = Miolo(Bloco(Bloco(xml, QStringLiteral("prestador")), QStringLiteral("cidade")), QStringLiteral("cidade"));
    n.chave = n.cidade + QStringLiteral("22") + m_cnpj.rightJustified(14, QLatin1Char('0')) + n.numero.rightJustified(13, QLatin1Char('0')) +
              QStringLiteral("2612") + QString::number(100000000 + m_notas.size()).right(9) + QStringLiteral("7");
    QString valores = Miolo(Bloco(xml, QStringLiteral("nf")), QStringLiteral("nf"));
    valores.remove(QRegularExpression(QStringLiteral("<observacao>[\\s\\S]*</observacao>|<observacao/>")));
    n.valores = valores;
    n.miolo = Bloco(xml, QStringLiteral("tomador")) + Bloco(xml, QStringLiteral("itens")) + rpsBloco;
    m_notas << n;
    if (m_semNumero)
        return Retorno({QLatin1String(kSucesso)},
                       QStringLiteral("<cod_verificador_autenticidade>%1</cod_verificador_autenticidade>").arg(n.codigo));
    return Retorno({QLatin1String(kSucesso)}, QString::fromLatin1(NotaCompleta(n)));
}

QByteArray TNFSeIPMSimulada::NotaCompleta(const TNota& n) const {
    const QString link = QStringLiteral("https://127.0.0.1:%1/nfse?c=%2&amp;n=%3").arg(Porta()).arg(n.codigo, n.numero);
    return (QStringLiteral("<nf><numero_nfse>%1</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>%2</data_nfse><hora_nfse>10:30:00"
                           "</hora_nfse><situacao_codigo_nfse>%3</situacao_codigo_nfse><situacao_descricao_nfse>%4"
                           "</situacao_descricao_nfse><link_nfse>%5</link_nfse><cod_verificador_autenticidade>%6"
                           "</cod_verificador_autenticidade><chave_acesso_nfse_nacional>%7</chave_acesso_nfse_nacional>")
                .arg(n.numero, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), n.cancelada ? QStringLiteral("2") : QStringLiteral("1"),
                     n.cancelada ? QStringLiteral("Cancelada") : QStringLiteral("Emitida"), link, n.codigo, n.chave) +
            n.valores + QStringLiteral("</nf><prestador><cpfcnpj>%1</cpfcnpj><cidade>%2</cidade></prestador>").arg(n.cnpjPrestador, n.cidade) +
            n.miolo)
        .toLatin1();
}

QByteArray TNFSeIPMSimulada::Consultar(const QString& xml) {
    const QString pesquisa = Bloco(xml, QStringLiteral("pesquisa"));
    const QString codigo = Miolo(Bloco(pesquisa, QStringLiteral("codigo_autenticidade")), QStringLiteral("codigo_autenticidade"));
    const QString numero = Miolo(Bloco(pesquisa, QStringLiteral("numero")), QStringLiteral("numero"));
    if (codigo.isEmpty()) {
        if (!Casa(numero, "^\\d{1,15}$")) return Retorno({QStringLiteral("00100 - Campo inválido ou ausente: pesquisa/numero")});
        if (Miolo(Bloco(pesquisa, QStringLiteral("cadastro")), QStringLiteral("cadastro")) != m_im)
            return Retorno({QStringLiteral("00120 - Cadastro econômico não pertence ao usuário")});
    }
    for (const TNota& n : m_notas)
        if ((!codigo.isEmpty() && n.codigo == codigo) || (codigo.isEmpty() && n.numero == numero))
            return Retorno({QLatin1String(kSucesso)}, QString::fromLatin1(NotaCompleta(n)));
    return Retorno({QStringLiteral("00207 - NFS-e não encontrada")});
}

QByteArray TNFSeIPMSimulada::Cancelar(const QString& xml) {
    const QString nf = Bloco(xml, QStringLiteral("nf"));
    const QString numero = Miolo(Bloco(nf, QStringLiteral("numero")), QStringLiteral("numero"));
    const QString motivo = Miolo(Bloco(nf, QStringLiteral("observacao")), QStringLiteral("observacao"));
    if (motivo.trimmed().size() < 15) return Retorno({QStringLiteral("00100 - Campo inválido ou ausente: nf/observacao")});
    if (Miolo(Bloco(Bloco(xml, QStringLiteral("prestador")), QStringLiteral("cpfcnpj")), QStringLiteral("cpfcnpj")) != m_cnpj)
        return Retorno({QStringLiteral("00110 - Prestador diferente do usuário do webservice")});
    for (TNota& n : m_notas)
        if (n.numero == numero) {
            if (n.cancelada) return Retorno({QStringLiteral("00208 - NFS-e já cancelada")});
            n.cancelada = true;
            n.motivo = motivo;
            return Retorno({QLatin1String(kSucesso)}, QString::fromLatin1(NotaCompleta(n)));
        }
    return Retorno({QStringLiteral("00206 - NFS-e não encontrada para cancelamento")});
}
