#include "pos/DevolucaoPDV.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QLocale>

namespace {
const QString kPDV = QStringLiteral("PDV");

std::shared_ptr<IControladorDevolucao>& Controlador() {
    static std::shared_ptr<IControladorDevolucao> c;
    return c;
}

QString Dinheiro(const Decimal& v) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(v.ParaDouble(), 'f', 2);
}

TBuscaDevolucao Aviso(const QString& titulo, const QString& mensagem) {
    TBuscaDevolucao b;
    b.Tipo = TBuscaDevolucao::Aviso;
    b.Titulo = titulo;
    b.Mensagem = mensagem;
    return b;
}

TBuscaDevolucao DaVenda(int codigo) {
    TBuscaDevolucao b;
    b.Tipo = TBuscaDevolucao::Venda;
    b.CodigoVenda = codigo;
    return b;
}

}  // namespace

namespace {
TIdentificacaoClienteDevolucao& Identificacao() {
    static TIdentificacaoClienteDevolucao f;
    return f;
}
}  // namespace

void DefinirIdentificacaoClienteDevolucao(TIdentificacaoClienteDevolucao identificar) { Identificacao() = std::move(identificar); }
const TIdentificacaoClienteDevolucao& IdentificacaoClienteDevolucao() { return Identificacao(); }

const QList<TDestinoDevolucao>& DestinosDevolucao() {
    static const QList<TDestinoDevolucao> destinos = {
        {QStringLiteral("TROCA MERCADORIA"), QStringLiteral("TROCA MERCADORIA"), 0},
        {QStringLiteral("DINHEIRO (supervisor)"), QStringLiteral("DEVOLVE DINHEIRO"), 1},
        {QString::fromUtf8("GERA CRÉDITO"), QStringLiteral("GERA CREDITO"), 3},
    };
    return destinos;
}

void DefinirControladorDevolucao(std::shared_ptr<IControladorDevolucao> controlador) { Controlador() = std::move(controlador); }
IControladorDevolucao* ControladorDevolucao() { return Controlador().get(); }

TDevolucaoPDV::~TDevolucaoPDV() { Descartar(); }

TBuscaDevolucao TDevolucaoPDV::Localizar(const QString& texto, bool porNFCe) {
    const QString digitos = ApenasDigitos(texto);
    if (digitos.isEmpty())
        return Aviso(QStringLiteral("Falta preencher"),
                     QString::fromUtf8("Bipe a chave da NFC-e do cupom, digite o número da venda ou o CPF do cliente."));
    if (digitos.size() == 44) {
        TConsulta q(d.Conexao, QStringLiteral("select first 1 coalesce(FK_VENDA, 0) from NFCE_MASTER where CHAVE = :C order by CODIGO"));
        q.Param(QStringLiteral("C")).ComoTexto(digitos);
        q.Abrir();
        const int venda = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
        if (venda <= 0)
            return Aviso(QStringLiteral("Nada encontrado"),
                         QString::fromUtf8("Chave não localizada nas NFC-e deste banco. Use o número da venda ou o CPF."));
        return DaVenda(venda);
    }
    if (digitos.size() == 11) {
        if (VendasDoCPF(digitos).isEmpty())
            return Aviso(QStringLiteral("Nada encontrado"), QStringLiteral("Nenhuma venda finalizada encontrada para este CPF."));
        TBuscaDevolucao b;
        b.Tipo = TBuscaDevolucao::ListaCPF;
        b.Digitos = digitos;
        return b;
    }
    if (digitos.size() > 9)
        return Aviso(QString::fromUtf8("Atenção"), QString::fromUtf8("Entrada não reconhecida: use a chave (44 dígitos), o número da "
                                                                     "venda ou o CPF (11 dígitos)."));
    const int numero = digitos.toInt();
    if (!porNFCe) return DaVenda(numero);
    if (numero <= 0) return Aviso(QString::fromUtf8("Atenção"), QString::fromUtf8("Número de NFC-e inválido."));
    TConsulta q(d.Conexao, QStringLiteral("select first 1 coalesce(FK_VENDA, 0) from NFCE_MASTER where NUMERO = :N and SITUACAO = "
                                          "'T' and FKEMPRESA = :E order by CODIGO desc"));
    q.Param(QStringLiteral("N")).ComoInteiro(numero);
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    const int venda = q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
    if (venda <= 0)
        return Aviso(QStringLiteral("Nada encontrado"),
                     QString::fromUtf8("NFC-e Nº %1 não encontrada (autorizada) nesta empresa. Confira o número no cupom ou busque "
                                       "pelo número da venda.")
                         .arg(numero));
    return DaVenda(venda);
}

QList<TVendaDoCPF> TDevolucaoPDV::VendasDoCPF(const QString& digitos) {
    // Two reads joined: the CPF typed on the sale, and the sales of the customer
    // with that document; each walks its own index instead of every sale.
    TConsulta q(d.Conexao, QStringLiteral(
                               "select first 30 CODIGO, DATA_EMISSAO, RAZAO, TOTAL from (select V.CODIGO, V.DATA_EMISSAO, "
                               "P.RAZAO, coalesce(V.TOTAL, 0) TOTAL from VENDAS_MASTER V left join PESSOA P on P.CODIGO = "
                               "V.ID_CLIENTE where V.SITUACAO = 'F' and replace(replace(replace(coalesce(V.CPF_NOTA, ''), '.', ''), "
                               "'-', ''), '/', '') = :D1 union select V.CODIGO, V.DATA_EMISSAO, P.RAZAO, coalesce(V.TOTAL, 0) "
                               "from PESSOA P join VENDAS_MASTER V on V.ID_CLIENTE = P.CODIGO where V.SITUACAO = 'F' and "
                               "replace(replace(replace(coalesce(P.CNPJ, ''), '.', ''), '-', ''), '/', '') = :D2) DOC "
                               "order by DATA_EMISSAO desc, CODIGO desc"));
    q.Param(QStringLiteral("D1")).ComoTexto(digitos);
    q.Param(QStringLiteral("D2")).ComoTexto(digitos);
    q.Abrir();
    QList<TVendaDoCPF> r;
    for (; !q.Eof(); q.Proximo())
        r << TVendaDoCPF{q.Campo(0).ComoInteiro(), q.Campo(1).ComoData(), q.Campo(2).ComoTexto().trimmed(), q.Campo(3).ComoDecimal()};
    return r;
}

std::pair<QString, QString> TDevolucaoPDV::CarregarVenda(int codigo) {
    if (codigo <= 0) return {QString::fromUtf8("Atenção"), QString::fromUtf8("Venda inválida.")};
    TConsulta v(d.Conexao, QStringLiteral("select trim(V.SITUACAO), coalesce(V.ID_CLIENTE, 0), V.FK_VENDEDOR, V.DATA_EMISSAO, "
                                          "coalesce(V.TOTAL, 0), coalesce(V.CPF_NOTA, P.CNPJ, '') from VENDAS_MASTER V left join "
                                          "PESSOA P on P.CODIGO = V.ID_CLIENTE where V.CODIGO = :V"));
    v.Param(QStringLiteral("V")).ComoInteiro(codigo);
    v.Abrir();
    if (v.Vazia()) return {QStringLiteral("Nada encontrado"), QString::fromUtf8("Venda %1 não encontrada.").arg(codigo)};
    if (v.Campo(0).ComoTexto() != QLatin1String("F"))
        return {QString::fromUtf8("Atenção"), QString::fromUtf8("A venda %1 não está FINALIZADA.").arg(codigo)};
    TConsulta s(d.Conexao, QStringLiteral("select coalesce(sum((QTD - coalesce(QTD_DEVOLVIDA, 0)) * coalesce(TOTAL, 0) / QTD), 0) "
                                          "from VENDAS_DETALHE where FKVENDA = :V and QTD > 0 and QTD - coalesce(QTD_DEVOLVIDA, 0) > 0"));
    s.Param(QStringLiteral("V")).ComoInteiro(codigo);
    s.Abrir();
    const Decimal saldo = s.Campo(0).ComoDecimal();
    if (saldo <= Decimal())
        return {QString::fromUtf8("Atenção"), QString::fromUtf8("A venda %1 já foi devolvida integralmente.").arg(codigo)};
    Descartar();
    const int cliente = v.Campo(1).ComoInteiro();
    int devolucao = 0;
    d.GravarAtomico(QStringLiteral("devolucao rapida da venda %1").arg(codigo), [&] {
        devolucao = d.Numerador(QStringLiteral("DEVOLUCAO_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta h(d.Conexao, QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, TOTAL, OBS, SITUACAO, "
                                              "FKEMPRESA, FK_VENDEDOR) values (:C, :V, :CLI, :DATA, 0, 'DEVOLUCAO PDV', 'A', :E, :VEND)"));
        h.Param(QStringLiteral("C")).ComoInteiro(devolucao);
        h.Param(QStringLiteral("V")).ComoInteiro(codigo);
        h.Param(QStringLiteral("CLI")).ComoInteiro(cliente);
        h.Param(QStringLiteral("DATA")).ComoData(Relogio::Agora().date());
        h.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        h.Param(QStringLiteral("VEND")) = v.Campo(2).Valor();
        h.Executar();
        TConsulta l(d.Conexao, QStringLiteral("select CODIGO, ID_PRODUTO, coalesce(ITEM, 0), QTD - coalesce(QTD_DEVOLVIDA, 0), "
                                              "iif(QTD > 0, coalesce(TOTAL, 0) / QTD, 0), coalesce(FK_GRADE, 0) from VENDAS_DETALHE "
                                              "where FKVENDA = :V and coalesce(QTD, 0) - coalesce(QTD_DEVOLVIDA, 0) > 0 order by ITEM, CODIGO"));
        l.Param(QStringLiteral("V")).ComoInteiro(codigo);
        l.Abrir();
        for (; !l.Eof(); l.Proximo()) {
            // ITEM is the line's item number, as the returns' own screens read it.
            TConsulta i(d.Conexao, QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, FK_PRODUTO, QTD, QTD_VENDIDA, "
                                                  "PRECO, FK_DEVOLUCAO_ITEM, ITEM, TOTAL, FK_GRADE, STATUS_RETORNO) values (:C, :D, "
                                                  ":P, 0, :QV, :PR, :L, :I, 0, :G, 'REVENDA')"));
            i.Param(QStringLiteral("C")).ComoInteiro(d.Numerador(QStringLiteral("DEVOLUCAO_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N")));
            i.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            i.Param(QStringLiteral("P")) = l.Campo(1).Valor();
            i.Param(QStringLiteral("QV")).ComoDecimal(l.Campo(3).ComoDecimal());
            i.Param(QStringLiteral("PR")).ComoDecimal(l.Campo(4).ComoDecimal());
            i.Param(QStringLiteral("L")).ComoInteiro(l.Campo(0).ComoInteiro());
            i.Param(QStringLiteral("I")).ComoInteiro(l.Campo(2).ComoInteiro());
            const int grade = l.Campo(5).ComoInteiro();
            i.Param(QStringLiteral("G")) = grade > 0 ? QVariant(grade) : QVariant();
            i.Executar();
        }
    });
    m_devolucao = devolucao;
    m_venda = codigo;
    m_cliente = cliente;
    m_finalizada = false;
    m_cpf = ApenasDigitos(v.Campo(5).ComoTexto());
    m_data = v.Campo(3).ComoData();
    m_totalVenda = v.Campo(4).ComoDecimal();
    m_saldo = saldo;
    LogInfo(kPDV, QStringLiteral("devolucao rapida aberta"), QStringLiteral("venda %1 | devolucao %2").arg(codigo).arg(devolucao));
    return {};
}

bool TDevolucaoPDV::ClienteNaoIdentificado() const {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 coalesce(CLIENTE_PADRAO, 0) from VENDAS_PARAMETROS where EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return m_cliente <= 0 || (!q.Vazia() && q.Campo(0).ComoInteiro() == m_cliente);
}

QString TDevolucaoPDV::Descricao() const {
    if (m_devolucao <= 0) return {};
    TConsulta p(d.Conexao, QStringLiteral("select RAZAO from PESSOA where CODIGO = :C"));
    p.Param(QStringLiteral("C")).ComoInteiro(m_cliente);
    p.Abrir();
    QString s = QStringLiteral("Venda %1 de %2  |  Total R$ %3  |  Saldo devolvível R$ %4  |  Cliente: %5")
                    .arg(m_venda)
                    .arg(m_data.toString(QStringLiteral("dd/MM/yyyy")), Dinheiro(m_totalVenda), Dinheiro(m_saldo),
                         p.Vazia() ? QString() : p.Campo(0).ComoTexto().trimmed());
    if (ClienteNaoIdentificado()) s += QString::fromUtf8("  [NÃO IDENTIFICADO - F8]");
    return s;
}

void TDevolucaoPDV::PrepararLinhas(TConsulta& q) {
    q.DefinirSQL(QStringLiteral("select D.CODIGO, D.FK_PRODUTO, P.DESCRICAO, D.QTD_VENDIDA, D.QTD, D.STATUS_RETORNO, D.PRECO, "
                                "D.TOTAL from DEVOLUCAO_DETALHE D left join PRODUTO P on P.CODIGO = D.FK_PRODUTO where "
                                "D.FK_DEVOLUCAO = :D order by D.CODIGO"));
    q.Param(QStringLiteral("D")).ComoInteiro(m_devolucao);
}

void TDevolucaoPDV::GravarLinha(int linha, const Decimal& qtdDigitada, const QString& statusRetorno) {
    // The balance read when the return opened, or less when another return
    // opened since took part of the line (what this line holds counts back).
    TConsulta l(d.Conexao, QStringLiteral("select coalesce(D.QTD_VENDIDA, 0), coalesce(V.QTD, 0) - coalesce(V.QTD_DEVOLVIDA, 0) + "
                                          "coalesce(D.QTD, 0) from DEVOLUCAO_DETALHE D left join VENDAS_DETALHE V on V.CODIGO = "
                                          "D.FK_DEVOLUCAO_ITEM where D.CODIGO = :L and D.FK_DEVOLUCAO = :D"));
    l.Param(QStringLiteral("L")).ComoInteiro(linha);
    l.Param(QStringLiteral("D")).ComoInteiro(m_devolucao);
    l.Abrir();
    if (l.Vazia()) return;
    const Decimal saldo = qMin(l.Campo(0).ComoDecimal(), qMax(Decimal(), l.Campo(1).ComoDecimal()));
    const Decimal qtd = qtdDigitada < Decimal() ? Decimal() : qtdDigitada;
    if (qtd > saldo + Decimal::Ler(QStringLiteral("0.0005")).value_or(Decimal())) {
        static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QString saldoTexto = br.toString(saldo.ParaDouble(), 'f', 3);
        while (saldoTexto.endsWith(QLatin1Char('0'))) saldoTexto.chop(1);
        if (saldoTexto.endsWith(QLatin1Char(','))) saldoTexto.chop(1);
        throw Excecao(QString::fromUtf8("Quantidade maior que o saldo devolvível deste item (") + saldoTexto + QStringLiteral(")."));
    }
    const QString status = statusRetorno.trimmed().isEmpty() ? QStringLiteral("REVENDA") : statusRetorno.trimmed();
    d.GravarAtomico(QStringLiteral("linha %1 da devolucao %2").arg(linha).arg(m_devolucao), [&] {
        // The total from the quantity as the column keeps it (three places).
        TConsulta u(d.Conexao, QStringLiteral("update DEVOLUCAO_DETALHE set QTD = :Q, TOTAL = cast(:Q2 as numeric(18,3)) * PRECO, "
                                              "STATUS_RETORNO = :S where CODIGO = :L"));
        u.Param(QStringLiteral("Q")).ComoDecimal(qtd);
        u.Param(QStringLiteral("Q2")).ComoDecimal(qtd);
        u.Param(QStringLiteral("S")).ComoTexto(status);
        u.Param(QStringLiteral("L")).ComoInteiro(linha);
        u.Executar();
        RecalcularQtdDevolvidaVenda(d, m_devolucao);
    });
}

Decimal TDevolucaoPDV::TotalADevolver() {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(sum(TOTAL), 0) from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = :D and QTD > 0"));
    q.Param(QStringLiteral("D")).ComoInteiro(m_devolucao);
    q.Abrir();
    return q.Campo(0).ComoDecimal();
}

void TDevolucaoPDV::IdentificarCliente(int cliente) {
    if (m_devolucao <= 0 || cliente <= 0) return;
    d.GravarAtomico(QStringLiteral("cliente da devolucao %1").arg(m_devolucao), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update DEVOLUCAO_MASTER set FK_CLIENTE = :C where CODIGO = :D"));
        u.Param(QStringLiteral("C")).ComoInteiro(cliente);
        u.Param(QStringLiteral("D")).ComoInteiro(m_devolucao);
        u.Executar();
    });
    m_cliente = cliente;
}

TResultadoDevolucaoPDV TDevolucaoPDV::Finalizar(const TDestinoDevolucao& destino, bool emitirNFe) {
    const Decimal total = TotalADevolver();
    d.GravarAtomico(QStringLiteral("destino da devolucao %1").arg(m_devolucao), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update DEVOLUCAO_MASTER set TIPO_DEVOLUCAO = :T, TOTAL = :V where CODIGO = :D"));
        u.Param(QStringLiteral("T")).ComoTexto(destino.Texto);
        u.Param(QStringLiteral("V")).ComoDecimal(total);
        u.Param(QStringLiteral("D")).ComoInteiro(m_devolucao);
        u.Executar();
    });
    IControladorDevolucao* controlador = ControladorDevolucao();
    if (!controlador) throw Excecao(QString::fromUtf8("Disponível em breve"));
    TResultadoDevolucaoPDV resultado;
    controlador->FinalizarDevolucaoVenda(m_devolucao, destino.Codigo, resultado, emitirNFe);
    m_finalizada = true;
    LogInfo(kPDV, QStringLiteral("devolucao rapida finalizada"),
            QStringLiteral("venda %1 | devolucao %2 | %3 | total %4").arg(m_venda).arg(m_devolucao).arg(destino.Texto, Dinheiro(total)));
    return resultado;
}

void TDevolucaoPDV::Descartar() {
    if (m_devolucao <= 0 || m_finalizada) return;
    const int devolucao = m_devolucao;
    m_devolucao = 0;
    try {
        d.GravarAtomico(QStringLiteral("descartar a devolucao %1").arg(devolucao), [&] {
            TConsulta z(d.Conexao, QStringLiteral("update DEVOLUCAO_DETALHE set QTD = 0 where FK_DEVOLUCAO = :D and exists (select 1 from "
                                                  "DEVOLUCAO_MASTER M where M.CODIGO = :D2 and M.SITUACAO = 'A')"));
            z.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            z.Param(QStringLiteral("D2")).ComoInteiro(devolucao);
            z.Executar();
            RecalcularQtdDevolvidaVenda(d, devolucao);
            TConsulta l(d.Conexao, QStringLiteral("delete from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = :D and exists (select 1 from "
                                                  "DEVOLUCAO_MASTER M where M.CODIGO = :D2 and M.SITUACAO = 'A')"));
            l.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            l.Param(QStringLiteral("D2")).ComoInteiro(devolucao);
            l.Executar();
            TConsulta h(d.Conexao, QStringLiteral("delete from DEVOLUCAO_MASTER where CODIGO = :D and SITUACAO = 'A'"));
            h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            h.Executar();
        });
    } catch (const std::exception& e) {
        LogAviso(kPDV, QStringLiteral("devolucao rapida nao descartada"), MensagemDaExcecao(e));
    }
}

namespace {
// The quantity of sale line V returned by the open and finished returns.
const char* const kQtdDevolvidaDoItem =
    "update VENDAS_DETALHE V set V.QTD_DEVOLVIDA = (select coalesce(sum(D.QTD), 0) from DEVOLUCAO_DETALHE D join DEVOLUCAO_MASTER M "
    "on M.CODIGO = D.FK_DEVOLUCAO where D.FK_DEVOLUCAO_ITEM = V.CODIGO and M.SITUACAO in ('A', 'F')) ";
}  // namespace

void RecalcularQtdDevolvidaVenda(TDados& d, int devolucao) {
    TConsulta u(d.Conexao, QLatin1String(kQtdDevolvidaDoItem) +
                               QStringLiteral("where V.CODIGO in (select FK_DEVOLUCAO_ITEM from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = :D)"));
    u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    u.Executar();
}

void RecalcularQtdDevolvidaDoItemVenda(TDados& d, int itemVenda) {
    TConsulta u(d.Conexao, QLatin1String(kQtdDevolvidaDoItem) + QStringLiteral("where V.CODIGO = :L"));
    u.Param(QStringLiteral("L")).ComoInteiro(itemVenda);
    u.Executar();
}
