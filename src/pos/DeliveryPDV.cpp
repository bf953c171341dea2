#include "pos/DeliveryPDV.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/VendaPDV.h"

#include <QRegularExpression>

QString LimparTelefone(const QString& texto) {
    static const QRegularExpression fora(QStringLiteral("[ (),\\-./_]"));
    return QString(texto).remove(fora);
}

QString SoDigitosDoTexto(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

QString TelefoneSemDDD(const QString& texto) {
    const QString d = SoDigitosDoTexto(texto);
    return d.size() > 9 ? d.mid(2) : d;
}

bool TelefoneBuscavel(const QString& texto) { return TelefoneSemDDD(texto).size() > 7; }

QList<TClienteFone> BuscarClientePorTelefone(TDados& d, const QString& fone) {
    QList<TClienteFone> r;
    const QString digitos = TelefoneSemDDD(fone);
    if (digitos.isEmpty()) return r;
    // The phone field's 15 digits cover country code, area code and number.
    if (SoDigitosDoTexto(fone).size() > 15)
        throw Excecao(QString::fromUtf8("Telefone com dígitos demais: digite o celular com DDD (até 15 dígitos)."));
    const QString limpo = QStringLiteral("replace(replace(replace(replace(replace(coalesce(%1, ''), '(', ''), ')', ''), '-', ''), "
                                         "' ', ''), '.', '')");
    QString sql = QStringLiteral("select first 50 CODIGO, RAZAO, FANTASIA, CELULAR1 from PESSOA where ");
    QStringList partes;
    for (const char* c : {"CELULAR1", "CELULAR2", "FONE1", "WHATSAPP"})
        partes << limpo.arg(QLatin1String(c)) + QStringLiteral(" containing :F");
    sql += QLatin1Char('(') + partes.join(QStringLiteral(" or ")) + QStringLiteral(") order by FANTASIA");
    TConsulta q(d.Conexao, sql);
    q.Param(QStringLiteral("F")).ComoTexto(digitos);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r << TClienteFone{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed(),
                          q.Campo(3).ComoTexto().trimmed()};
    return r;
}

QString AcrescentarParte(const QString& texto, const QString& parte, const QString& separador) {
    const QString p = parte.trimmed();
    if (p.isEmpty()) return texto;
    return texto.isEmpty() ? p : texto + separador + p;
}

TCabecalhoDelivery CabecalhoSemCliente() {
    TCabecalhoDelivery c;
    c.Cliente = QString::fromUtf8("Cliente não identificado");
    c.Endereco = QStringLiteral("Digite o celular ao lado para buscar o cadastro");
    return c;
}

TCabecalhoDelivery CabecalhoDelivery(TDados& d, int venda) {
    if (venda <= 0) return CabecalhoSemCliente();
    TConsulta q(d.Conexao, QStringLiteral("select V.ID_CLIENTE, (select first 1 CLIENTE_PADRAO from VENDAS_PARAMETROS where "
                                          "EMPRESA = V.FKEMPRESA), P.RAZAO, P.ENDERECO, P.NUMERO, P.BAIRRO, P.COMPLEMENTO from "
                                          "VENDAS_MASTER V left join PESSOA P on P.CODIGO = V.ID_CLIENTE where V.CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    if (q.Vazia() || q.Campo(0).ComoInteiro() <= 0 || q.Campo(0).ComoInteiro() == q.Campo(1).ComoInteiro())
        return CabecalhoSemCliente();
    TCabecalhoDelivery c;
    c.SemCliente = false;
    c.Cliente = q.Campo(2).ComoTexto().trimmed();
    QString e = AcrescentarParte(QString(), q.Campo(3).ComoTexto(), {});
    e = AcrescentarParte(e, q.Campo(4).ComoTexto(), QStringLiteral(", "));
    e = AcrescentarParte(e, q.Campo(5).ComoTexto(), QString::fromUtf8("  ·  "));
    e = AcrescentarParte(e, q.Campo(6).ComoTexto(), QString::fromUtf8("  ·  "));
    c.Endereco = e.isEmpty() ? QString::fromUtf8("Sem endereço cadastrado — a entrega vai precisar dele") : e;
    return c;
}

void ValidarCelularDelivery(const QString& fone) {
    const int n = static_cast<int>(SoDigitosDoTexto(fone).size());
    if (n == 10 || n == 11) return;
    throw Excecao(QString::fromUtf8("Informe o celular com DDD: 11 dígitos (ou 10, se for telefone fixo). Foram digitados ") +
                  QString::number(n) + QLatin1Char('.'));
}

int AbrirPedidoDoCliente(TVendaPDV& venda, int cliente) {
    TDados& d = venda.Dados();
    TConsulta q(d.Conexao, QStringLiteral("select max(CODIGO) from VENDAS_MASTER where ID_CLIENTE = :C and SITUACAO = 'X' and "
                                          "FKEMPRESA = :E and TELA = 'DELIVERY'"));
    q.Param(QStringLiteral("C")).ComoInteiro(cliente);
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    venda.ClienteDelivery = cliente;
    const int aberta = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
    if (aberta > 0) {
        venda.AbrirVendaNaTela(aberta);
        LogInfo(QStringLiteral("PDV"), QStringLiteral("pedido do cliente retomado"),
                QStringLiteral("cliente %1 | venda %2").arg(cliente).arg(aberta));
        return aberta;
    }
    return venda.inserevenda();
}

QString ObservacoesDoPedido(TDados& d, int venda) {
    if (venda <= 0) return {};
    TConsulta q(d.Conexao, QStringLiteral("select OBSERVACOES from VENDAS_MASTER where CODIGO = :V"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
}

void GravarObservacoesDoPedido(TDados& d, int venda, const QString& texto) {
    if (venda <= 0) return;
    d.GravarAtomico(QStringLiteral("observacoes do pedido"), [&] {
        TConsulta q(d.Conexao, QStringLiteral("update VENDAS_MASTER set OBSERVACOES = :O where CODIGO = :V and SITUACAO = 'X'"));
        q.Param(QStringLiteral("O")) = texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
        q.Param(QStringLiteral("V")).ComoInteiro(venda);
        q.Executar();
    });
}
