#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/EdicaoItemNFe.h"

#include "fiscal/nfe/DmNFe.h"

#include "catalog/DMEstoque.h"
#include "catalog/SerieProduto.h"
#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/data/ItemKitFiscal.h"
#include "core/data/PrecosProduto.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ImpostosItemNFe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/Relogio.h"
#include "fiscal/nfe/RateioNFe.h"
#include "fiscal/nfe/RegrasItemNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/UnidadeDeEscrita.h"

#include <QRandomGenerator>
#include <cmath>
#include <set>

namespace {
const QString kNFe = QStringLiteral("NFe");
const Decimal kQuaseZero(1, 6);

Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }
std::optional<int> IntOuNulo(const TCampo& c) { return c.EhNulo() ? std::nullopt : std::optional<int>(c.ComoInteiro()); }
std::optional<Decimal> DecOuNulo(const TCampo& c) { return c.EhNulo() ? std::nullopt : std::optional<Decimal>(c.ComoDecimal()); }
Decimal Abs(const Decimal& v) { return v < Decimal() ? -v : v; }
QString Texto(const TCampo& c) { return c.EhNulo() ? QString() : c.ComoTexto().trimmed(); }

void ParamOuNulo(TParametro& p, const std::optional<int>& v) { v ? p.ComoInteiro(*v) : p.Nulo(); }

// What a line of `qtd` adds to stock (negative: takes out) under the note's
// MOVIMENTO: an exit takes, an entry brings, anything else moves nothing.
Decimal EfeitoNoEstoque(const QString& movimento, const Decimal& qtd) {
    const QString m = movimento.trimmed().toUpper();
    if (m == QLatin1String("S")) return -qtd;
    if (m == QLatin1String("E")) return qtd;
    return Decimal(0, qtd.Escala());
}
QString ChaveEstoque(int produto, int grade) { return QStringLiteral("%1|%2").arg(produto).arg(grade); }
void SepararChave(const QString& chave, int& produto, int& grade) {
    produto = chave.section('|', 0, 0).toInt();
    grade = chave.contains('|') ? chave.section('|', 1).toInt() : 0;
}

} // namespace

TNotaNFe::TNotaNFe(TDados& dados, int codigo) : d(dados), m_codigo(codigo) { Recarregar(); }

TNotaNFe::TNotaNFe(TDados& dados, int codigo, bool) : d(dados), m_codigo(codigo) {}

namespace {
struct TNumeracaoDaEmpresa {
    bool usarInicial = false;
    int inicial = 0;
    QString serie = QStringLiteral("1");
};
TNumeracaoDaEmpresa LerNumeracaoDaEmpresa(TConexao& c, int empresa) {
    TConsulta q(c, QStringLiteral("select USAR_NUMERO_INICIAL, N_INICIAL_NFE, NFE_SERIE from EMPRESA where CODIGO = :E"));
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    TNumeracaoDaEmpresa n;
    if (q.Vazia()) return n;
    n.usarInicial = Texto(q.Campo(0)) == QLatin1String("S");
    n.inicial = q.Campo(1).ComoInteiro();
    if (!q.Campo(2).EhNulo() && q.Campo(2).ComoInteiro() > 0) n.serie = QString::number(q.Campo(2).ComoInteiro());
    return n;
}
QString SortearCNF() { return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000000, 99999999)); }
bool NumeroOcupado(TConexao& c, const TCabecalhoNFe& cab, int numero) {
    TConsulta q(c, QStringLiteral("select CODIGO from NFE_MASTER where NUMERO = :N and CODIGO <> :C and FKEMPRESA = :E "
                                  "and SERIE = :S"));
    q.Param("N").ComoInteiro(numero);
    q.Param("C").ComoInteiro(cab.CODIGO);
    q.Param("E").ComoInteiro(cab.FKEMPRESA);
    q.Param("S").ComoTexto(cab.SERIE);
    q.Abrir();
    return !q.Vazia();
}
} // namespace

TNotaNFe TNotaNFe::Nova(TDados& dados, int empresa) {
    TNotaNFe n(dados, static_cast<int>(dados.CodigoNFe(QStringLiteral("NFE_MASTER"))), true);
    n.m_inserindo = true;
    n.m_cab.CODIGO = n.m_codigo;
    n.m_cab.FKEMPRESA = empresa;
    for (Decimal* v : {&n.m_cab.DESCONTO, &n.m_cab.FRETE, &n.m_cab.SEGURO, &n.m_cab.OUTROS}) *v = Decimal(0, 2);
    for (const auto& c : ColunasTotaisNFe()) n.m_cab.*c.campo = Decimal(0, 2);
    const TNumeracaoDaEmpresa num = LerNumeracaoDaEmpresa(dados.Conexao, empresa);
    n.m_cab.SERIE = num.serie;
    // Provisional: the real number comes from the counter at the first save.
    n.m_cab.NUMERO = num.usarInicial ? num.inicial : GeraNumeroNFe(dados.Conexao, empresa, num.serie) + 1;
    n.LerContexto();
    return n;
}

// The number comes from the counter in a short transaction of its own; when
// the counter lags behind notes written by other means, up to 10 more are
// taken. A failure after a number was taken gives it back while it is still
// the top of the series; otherwise it is left, logged, for voiding.
void TNotaNFe::PrimeiraGravacao() {
    const TNumeracaoDaEmpresa num = LerNumeracaoDaEmpresa(d.Conexao, m_cab.FKEMPRESA);
    const QString serie = m_cab.SERIE;
    const QString empresa = QString::number(m_cab.FKEMPRESA);
    if (num.usarInicial) {
        TConsulta q(d.Conexao, QStringLiteral("select count(*) from NFE_MASTER where SERIE = :S and FKEMPRESA = :E and "
                                              "NUMERO = :N"));
        q.Param("S").ComoTexto(serie);
        q.Param("E").ComoInteiro(m_cab.FKEMPRESA);
        q.Param("N").ComoInteiro(num.inicial);
        q.Abrir();
        if (q.Campo(0).ComoInteiro() > 0)
            throw Excecao(QStringLiteral("O Numero Inicial da NFe (%1) ja existe na serie %2. Ajuste o Numero Inicial "
                                         "antes de reiniciar.")
                              .arg(num.inicial)
                              .arg(serie));
    }
    TNumeracaoFiscal numeracao(d.Conexao);
    // A number an earlier run of this computer took and never saved is
    // named before the next one goes out, so the gap is never silent.
    try {
        numeracao.ConferirNumerosReservados();
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Fiscal"), QStringLiteral("numeros de NF-e reservados nao conferidos"), MensagemDaExcecao(e));
    }
    int numero = numeracao.ProximoNumeroFiscal(QStringLiteral("55"), m_cab.FKEMPRESA, serie, num.inicial, num.usarInicial);
    try {
        QStringList ocupados;
        for (int i = 1; NumeroOcupado(d.Conexao, m_cab, numero); ++i) {
            ocupados << QString::number(numero);
            if (i > 10) {
                LogErro(QStringLiteral("Fiscal"), QStringLiteral("NF-e sem numero livre na serie"),
                        QStringLiteral("serie %1 empresa %2 - 11 numeros seguidos ja ocupados (%3); gravacao abortada")
                            .arg(serie, empresa, ocupados.join(", ")));
                throw ENumeracaoAtrasada(
                    QStringLiteral("A NF-e não foi gravada: os 11 números seguintes da série %1 (%2) já pertencem a "
                                   "outras notas.\n\nAjuste o Número inicial da NF-e em Configurações > Central de "
                                   "Configurações > Documentos fiscais > NF-e e grave de novo.")
                        .arg(serie, ocupados.join(", "))
                        .toStdString());
            }
            LogAviso(QStringLiteral("Fiscal"), QStringLiteral("numero de NF-e ja ocupado na serie"),
                     QStringLiteral("numero %1 serie %2 empresa %3 - contador atras da serie, avancando (%4/10)")
                         .arg(numero)
                         .arg(serie, empresa)
                         .arg(i));
            numero = numeracao.ProximoNumeroFiscal(QStringLiteral("55"), m_cab.FKEMPRESA, serie, num.inicial, false);
        }
        m_cab.NUMERO = numero;
        TUnidadeDeEscrita unidade(d.Transacao);
        InserirCabecalho();
        numeracao.LiberarReserva(d.Transacao, m_cab.FKEMPRESA, serie, numero);
        if (num.usarInicial) {
            TConsulta e(d.Conexao, QStringLiteral("update EMPRESA set USAR_NUMERO_INICIAL = 'N' where CODIGO = :E"));
            e.Param("E").ComoInteiro(m_cab.FKEMPRESA);
            e.Executar();
        }
        unidade.Confirmar();
        m_inserindo = false;
    } catch (const ENumeracaoAtrasada&) {
        throw;
    } catch (const std::exception& e) {
        if (numeracao.DevolverNumeroFiscalSemNota(QStringLiteral("55"), m_cab.FKEMPRESA, serie, numero)) {
            LogAviso(QStringLiteral("Fiscal"), QStringLiteral("numero de NF-e devolvido ao contador"),
                     QStringLiteral("numero %1 serie %2 empresa %3 - a primeira gravacao falhou: %4")
                         .arg(numero)
                         .arg(serie, empresa, MensagemDaExcecao(e)));
            throw;
        }
        numeracao.DeixarNumeroPendente(m_cab.FKEMPRESA, serie, numero, MensagemDaExcecao(e));
        LogAviso(QStringLiteral("Fiscal"), QStringLiteral("numero de NF-e queimado na gravacao"),
                 QStringLiteral("numero %1 serie %2 empresa %3 - %4; pendente de inutilizacao na Sefaz")
                     .arg(numero)
                     .arg(serie, empresa, MensagemDaExcecao(e)));
        throw Excecao(QStringLiteral("A NF-e não foi gravada, mas o número %1 da série %2 já saiu do contador e não "
                                     "pode ser reaproveitado.\n\nInutilize esse número na Sefaz para não deixar "
                                     "buraco na faixa.\n\n%3")
                          .arg(numero)
                          .arg(serie, MensagemDaExcecao(e)));
    }
}

void TNotaNFe::InserirCabecalho() {
    const QDateTime agora = Relogio::Agora();
    TConsulta q(d.Conexao,
                QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CNF, FKEMPRESA, ID_EMITENTE, "
                               "FK_USUARIO, DATA_EMISSAO, HORA_EMISSAO, DATA_SAIDA, HORA_SAIDA, SITUACAO, FINALIDADE, "
                               "MOVIMENTO, CONSUMIDOR_FINAL, DESCONTO, FRETE, SEGURO, OUTROS, SUBTOTAL, TOTAL) values "
                               "(:C, :N, :S, '55', :CNF, :E, :E, :U, :D, :H, :D, :H, :SIT, :FIN, :MOV, :CF, 0, 0, 0, 0, "
                               "0, 0)"));
    q.Param("C").ComoInteiro(m_codigo);
    q.Param("N").ComoInteiro(m_cab.NUMERO);
    q.Param("S").ComoTexto(m_cab.SERIE);
    q.Param("CNF").ComoTexto(SortearCNF());
    q.Param("E").ComoInteiro(m_cab.FKEMPRESA);
    d.idUsuario > 0 ? q.Param("U").ComoInteiro(d.idUsuario) : q.Param("U").Nulo();
    q.Param("D").ComoData(agora.date());
    q.Param("H") = QVariant(agora.time());
    q.Param("SIT").ComoTexto(m_cab.SITUACAO);
    q.Param("FIN").ComoTexto(m_cab.FINALIDADE);
    q.Param("MOV").ComoTexto(m_cab.MOVIMENTO);
    q.Param("CF").ComoTexto(m_cab.CONSUMIDOR_FINAL);
    q.Executar();
}

void TNotaNFe::Recarregar() {
    TConsulta q(d.Conexao, QStringLiteral("select * from NFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(m_codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("A NF-e %1 não foi encontrada.").arg(m_codigo));
    TCabecalhoNFe c;
    c.CODIGO = m_codigo;
    c.NUMERO = q.Campo("NUMERO").ComoInteiro();
    c.SERIE = Texto(q.Campo("SERIE"));
    c.FKEMPRESA = q.Campo("FKEMPRESA").EhNulo() ? d.idEmpresa : q.Campo("FKEMPRESA").ComoInteiro();
    c.ID_CLIENTE = q.Campo("ID_CLIENTE").ComoInteiro();
    c.CFOP = q.Campo("CFOP").ComoInteiro();
    c.FKVENDA = q.Campo("FKVENDA").ComoInteiro();
    c.INDPAG = q.Campo("INDPAG").ComoInteiro();
    c.SITUACAO = Texto(q.Campo("SITUACAO"));
    c.FINALIDADE = Texto(q.Campo("FINALIDADE"));
    if (c.FINALIDADE.isEmpty()) c.FINALIDADE = QStringLiteral("0");
    c.MOVIMENTO = Texto(q.Campo("MOVIMENTO"));
    c.CONSUMIDOR_FINAL = Texto(q.Campo("CONSUMIDOR_FINAL"));
    c.GERA_ES = Texto(q.Campo("GERA_ES"));
    c.CHAVE = Texto(q.Campo("CHAVE"));
    c.PROTOCOLO = Texto(q.Campo("PROTOCOLO"));
    c.DESCONTO = Dec(q.Campo("DESCONTO"));
    c.FRETE = Dec(q.Campo("FRETE"));
    c.SEGURO = Dec(q.Campo("SEGURO"));
    c.OUTROS = Dec(q.Campo("OUTROS"));
    for (const auto& t : ColunasTotaisNFe()) c.*t.campo = Dec(q.Campo(QLatin1String(t.nome)));
    m_cab = c;
    LerContexto();
    LerLinhas();
}

void TNotaNFe::LerContexto() {
    TConsulta e(d.Conexao, QStringLiteral("select CRT, UF, RECOLHE_FCP, DIFAL_ORIGEM, DIFAL_DESTINO, PUXA_CFOP_PRODUTO, "
                                          "BAIXAR_ESTOQUE_NFE from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(m_cab.FKEMPRESA);
    e.Abrir();
    TContextoNFe x;
    if (!e.Vazia()) {
        x.CRT = e.Campo("CRT").EhNulo() ? 1 : e.Campo("CRT").ComoInteiro();
        x.UFEmpresa = Texto(e.Campo("UF")).toUpper();
        x.RecolheFCP = Texto(e.Campo("RECOLHE_FCP")) == QLatin1String("S");
        x.DifalOrigem = Dec(e.Campo("DIFAL_ORIGEM"));
        x.DifalDestino = Dec(e.Campo("DIFAL_DESTINO"));
        x.PuxaCFOPProduto = Texto(e.Campo("PUXA_CFOP_PRODUTO")) == QLatin1String("S");
    }
    const bool baixaNaGravacao = !e.Vazia() && Texto(e.Campo("BAIXAR_ESTOQUE_NFE")) == QLatin1String("S");
    TConsulta v(d.Conexao, QStringLiteral("select GERA_FI_ES from VENDAS_PARAMETROS where EMPRESA = :E"));
    v.Param("E").ComoInteiro(m_cab.FKEMPRESA);
    v.Abrir();
    const bool porLinha = !v.Vazia() && Texto(v.Campo(0)) == QLatin1String("S");
    m_regime = porLinha ? TRegimeEstoqueNFe::PorLinha
                        : (baixaNaGravacao ? TRegimeEstoqueNFe::NaGravacao : TRegimeEstoqueNFe::Nenhum);
    if (m_cab.ID_CLIENTE > 0) {
        TConsulta p(d.Conexao, QStringLiteral("select UF, ISENTO from PESSOA where CODIGO = :P"));
        p.Param("P").ComoInteiro(m_cab.ID_CLIENTE);
        p.Abrir();
        if (!p.Vazia()) {
            x.UFCliente = Texto(p.Campo("UF")).toUpper();
            x.IsentoCliente = Texto(p.Campo("ISENTO"));
        }
    }
    x.ConsumidorFinal = m_cab.CONSUMIDOR_FINAL == QLatin1String("S");
    x.Finalidade = m_cab.FINALIDADE;
    x.CFOPCabecalho = m_cab.CFOP > 0 ? QString::number(m_cab.CFOP) : QString();
    TConexao* con = &d.Conexao;
    x.AliquotaICMS = [con](const QString& de, const QString& para) {
        if (!SiglasDasUFs().contains(de) || !SiglasDasUFs().contains(para)) return Decimal();
        return BuscaIcms(*con, {}, de, para);
    };
    m_ctx = x;
}

void TNotaNFe::LerLinhas() {
    QStringList colunas{QStringLiteral("CODIGO"), QStringLiteral("MOTDESICMS"), QStringLiteral("MODBCST"),
                        QStringLiteral("MVA"), QStringLiteral("EMPROMO")};
    for (const auto& c : ColunasInteirasNFe()) colunas << QLatin1String(c.nome);
    for (const auto& c : ColunasTextoNFe()) colunas << QLatin1String(c.nome);
    for (const auto& c : ColunasDecimaisNFe()) colunas << QLatin1String(c.nome);
    TConsulta q(d.Conexao, QStringLiteral("select %1 from NFE_DETALHE where FKNFE = :N order by ITEM, CODIGO")
                               .arg(colunas.join(", ")));
    q.Param("N").ComoInteiro(m_codigo);
    q.Abrir();
    m_linhas.clear();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TLinhaNFe l;
        l.CODIGO = q.Campo("CODIGO").ComoInteiro();
        l.MOTDESICMS = IntOuNulo(q.Campo("MOTDESICMS"));
        l.MODBCST = IntOuNulo(q.Campo("MODBCST"));
        l.MVA = DecOuNulo(q.Campo("MVA"));
        l.EMPROMO = q.Campo("EMPROMO").Valor().toBool();
        for (const auto& c : ColunasInteirasNFe()) l.*c.campo = q.Campo(QLatin1String(c.nome)).ComoInteiro();
        for (const auto& c : ColunasTextoNFe()) l.*c.campo = Texto(q.Campo(QLatin1String(c.nome)));
        for (const auto& c : ColunasDecimaisNFe()) l.*c.campo = Dec(q.Campo(QLatin1String(c.nome))).ComEscala(c.casas);
        m_linhas.push_back(l);
    }
}

TProdutoNFe TNotaNFe::LerProduto(int produto) {
    TConsulta q(d.Conexao,
                QStringLiteral(
                    "select P.*, I.CODIGO as IBPT_CODIGO, I.NACIONALFEDERAL, I.IMPORTADOSFEDERAL, I.ESTADUAL, "
                    "I.MUNICIPAL from PRODUTO P left join IBPT I on I.CODIGO = P.NCM where P.CODIGO = :P"));
    q.Param("P").ComoInteiro(produto);
    q.Abrir();
    TProdutoNFe p;
    if (q.Vazia()) return p;
    auto T = [&](const char* c) { return Texto(q.Campo(QLatin1String(c))); };
    auto D = [&](const char* c) { return Dec(q.Campo(QLatin1String(c))); };
    p.Existe = true;
    p.CODIGO = produto;
    p.DESCRICAO = T("DESCRICAO");
    p.CODBARRA = T("CODBARRA");
    p.UNIDADE = T("UNIDADE");
    p.TIPO = T("TIPO");
    p.CSTICMS = T("CSTICMS");
    p.CST_EXTERNO = T("CST_EXTERNO");
    p.CFOP = T("CFOP");
    p.CFOP_EXTERNO = T("CFOP_EXTERNO");
    p.CSOSN = T("CSOSN");
    p.CSOSN_EXTERNO = T("CSOSN_EXTERNO");
    p.CSTIPI = T("CSTIPI");
    p.CSTS = T("CSTS");
    p.NCM = T("NCM");
    p.COD_BENEFICIO = T("COD_BENEFICIO");
    p.COMBUSTIVEL = T("COMBUSTIVEL");
    p.ANP = T("ANP");
    p.DEDUZ_DESONERACAO = T("DEDUZ_DESONERACAO");
    p.MOTIVO_DESONERACAO = IntOuNulo(q.Campo("MOTIVO_DESONERACAO"));
    p.MODBCST = IntOuNulo(q.Campo("MODBCST"));
    p.MVA = DecOuNulo(q.Campo("MVA"));
    p.PR_VENDA = D("PR_VENDA");
    p.ALIQ_ICM = D("ALIQ_ICM");
    p.ALIQ_ICMS_EXTERNO = D("ALIQ_ICMS_EXTERNO");
    p.ALIQ_IPI = D("ALIQ_IPI");
    p.ALIQ_PIS = D("ALIQ_PIS");
    p.ALIQ_COF = D("ALIQ_COF");
    p.ICMS_DIFERIDO = D("ICMS_DIFERIDO");
    p.REDUCAO_BASE = D("REDUCAO_BASE");
    p.FCP = D("FCP");
    p.RED_BC_ST = D("RED_BC_ST");
    p.PAUTA_ST = D("PAUTA_ST");
    p.FCP_ST = D("FCP_ST");
    p.PST_RET = D("PST_RET");
    p.VICMS_SUBSTITUTO = D("VICMS_SUBSTITUTO");
    p.VBCSTRET = D("VBCSTRET");
    p.VICMSSTRET = D("VICMSSTRET");
    p.P_FCP_ST_RET = D("P_FCP_ST_RET");
    p.VBCFCPSTRET = D("VBCFCPSTRET");
    p.VFCPSTRET = D("VFCPSTRET");
    p.adRemICMSRet = D("ADREMICMSRET");
    p.FATOR_CONV_TRIBUTAVEL = D("FATOR_CONV_TRIBUTAVEL");
    p.TemIBPT = !q.Campo("IBPT_CODIGO").EhNulo();
    p.IBPTNacional = T("NACIONALFEDERAL");
    p.IBPTImportado = T("IMPORTADOSFEDERAL");
    p.IBPTEstadual = T("ESTADUAL");
    p.IBPTMunicipal = T("MUNICIPAL");
    return p;
}

TLinhaNFe TNotaNFe::NovaLinha() {
    if (m_cab.CFOP == 0 && m_ctx.CFOPCabecalho.isEmpty())
        throw Excecao(QStringLiteral("Escolha a natureza da operação da nota antes de lançar o item. ") + OndeAtivarCFOP());
    if (BuscarCFOP(d.Conexao, QString::number(m_cab.CFOP)) != QLatin1String("SIM"))
        throw Excecao(QStringLiteral("A natureza da operação da nota está com o CFOP %1, que não existe na tabela de "
                                     "CFOP. Escolha outra natureza no cabeçalho da nota.")
                          .arg(m_cab.CFOP));
    if (m_cab.ID_CLIENTE <= 0) throw Excecao(QStringLiteral("Cliente não encontrado!"));
    // A line belongs to a stored note: the header is saved (and numbered) first.
    if (m_inserindo) GravarCabecalho();
    const int codigo = static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_DETALHE")));
    const int item = d.Numerador(QStringLiteral("NFE_DETALHE"), QStringLiteral("ITEM"), QStringLiteral("S"),
                                 QStringLiteral("FKNFE"), QString::number(m_codigo));
    return LinhaNovaNFe(codigo, m_codigo, item);
}

void TNotaNFe::TrocarProduto(TLinhaNFe& linha, int produto) {
    const TProdutoNFe p = LerProduto(produto);
    if (!p.Existe) throw Excecao(QStringLiteral("Produto %1 não encontrado.").arg(produto));
    TrocarProdutoDaLinha(linha, m_ctx, p);
}

QMap<int, QString> TNotaNFe::DescricoesDosProdutos() const {
    QMap<int, QString> r;
    if (m_linhas.empty()) return r;
    TConsulta q(d.Conexao, QStringLiteral("select P.CODIGO, P.DESCRICAO from PRODUTO P where exists (select 1 from NFE_DETALHE D "
                                          "where D.FKNFE = :N and D.ID_PRODUTO = P.CODIGO)"));
    q.Param("N").ComoInteiro(m_codigo);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r.insert(q.Campo(0).ComoInteiro(), Texto(q.Campo(1)));
    return r;
}

QMap<int, int> TNotaNFe::ItensDeOrigem() const {
    QMap<int, int> r;
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, ITEM_REF from NFE_DETALHE where FKNFE = :N and ITEM_REF is not null"));
    q.Param("N").ComoInteiro(m_codigo);
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r.insert(q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro());
    return r;
}

void TNotaNFe::GravarItemDeOrigem(int codigoLinha, const QString& texto) {
    if (m_cab.SITUACAO != QLatin1String("1") || !m_cab.Devolucao())
        throw Excecao(QStringLiteral("O item de origem só se informa numa nota de devolução aberta."));
    const QString t = texto.trimmed();
    bool ok = false;
    const int item = t.toInt(&ok);
    // The document numbers a note's items from 1 to 990.
    if (!t.isEmpty() && (!ok || item < 1 || item > 990))
        throw Excecao(QStringLiteral("O item de origem é o número de ordem do item na nota devolvida, de 1 a 990 (1 para o "
                                     "primeiro item, 2 para o segundo); \"%1\" não é.").arg(t.left(30)));
    TUnidadeDeEscrita unidade(d.Transacao);
    TConsulta q(d.Conexao, QStringLiteral("update NFE_DETALHE set ITEM_REF = :R where CODIGO = :C and FKNFE = :N"));
    t.isEmpty() ? q.Param("R").Nulo() : q.Param("R").ComoInteiro(item);
    q.Param("C").ComoInteiro(codigoLinha);
    q.Param("N").ComoInteiro(m_codigo);
    q.Executar();
    unidade.Confirmar();
}

TLinhaNFe TNotaNFe::LinhaComProdutoDigitado(const TLinhaNFe& linha, const QString& codigo) {
    bool ok = false;
    const int produto = codigo.trimmed().toInt(&ok);
    if (!ok || produto <= 0)
        throw Excecao(QStringLiteral("O código do produto é um número: \"%1\" não é.").arg(codigo.trimmed().left(30)));
    TLinhaNFe l = linha;
    const Decimal qtd = l.QTD;
    TrocarProduto(l, produto);
    l.QTD = qtd;
    l.TOTAL = TotalDaLinhaNFe(l.QTD, l.PRECO);
    return l;
}

QString TNotaNFe::MensagemIBPT(const TLinhaNFe& l, const TProdutoNFe& p) const {
    Q_UNUSED(p);
    return QStringLiteral("O NCM \"%1\" do produto %2 - \"%3\" não está na tabela IBPT. Confira o NCM no cadastro do "
                          "produto ou importe a tabela IBPT.")
        .arg(l.NCM)
        .arg(l.ID_PRODUTO)
        .arg(l.DESCRICAO);
}

namespace {
bool NCMNaTabelaIBPT(TConexao& c, const QString& ncm) {
    TConsulta q(c, QStringLiteral("select 1 from IBPT where CODIGO = :N"));
    q.Param("N").ComoTexto(ncm.trimmed());
    q.Abrir();
    return !q.Vazia();
}
} // namespace

void TNotaNFe::GravarLinha(TLinhaNFe& l, const TEdicaoLinhaNFe& antes, bool daVenda) {
    const bool mesmoProduto = !antes.Inserindo && antes.ProdutoAnterior == l.ID_PRODUTO;
    if (!daVenda && !m_cab.Devolucao() && l.ID_PRODUTO > 0 && l.NUMERO_SERIE.trimmed().isEmpty() && !mesmoProduto &&
        TSerieProduto::ProdutoControlaSerie(d, l.ID_PRODUTO)) {
        LogAviso(kNFe, QStringLiteral("produto com serie recusado na nota digitada"),
                 QStringLiteral("produto %1").arg(l.ID_PRODUTO));
        throw Excecao(QStringLiteral("Este produto controla número de série, e a série de cada unidade é informada no "
                                     "caixa (PDV). Para a NF-e, faça a venda no caixa e traga-a para a nota (F6 · "
                                     "Importar > Venda)."));
    }
    const TProdutoNFe p = LerProduto(l.ID_PRODUTO);
    TLinhaNFe nova = l;
    {
        TUnidadeDeEscrita unidade(d.Transacao);
        ImpostosAntesDoEstoque(nova, m_ctx, p, antes);
        nova.GERA_ES = QStringLiteral("N");
        MoverEstoqueDaLinha(nova, antes);
        ImpostosDepoisDoEstoque(nova, m_ctx, p);
        EscreverLinha(nova, antes.Inserindo);
        auto it = std::find_if(m_linhas.begin(), m_linhas.end(), [&](const TLinhaNFe& x) { return x.CODIGO == nova.CODIGO; });
        std::vector<TLinhaNFe> linhas = m_linhas;
        if (it == m_linhas.end()) linhas.push_back(nova);
        else linhas[it - m_linhas.begin()] = nova;
        TCabecalhoNFe cab = m_cab;
        TotalizarNota(cab, linhas, m_ctx.CRT);
        std::swap(cab, m_cab);
        try {
            EscreverTotais();
            unidade.Confirmar();
        } catch (...) {
            m_cab = cab;
            throw;
        }
        m_linhas = std::move(linhas);
    }
    l = nova;
    // The line stays saved: while typing the message only warns.
    if (!NCMNaTabelaIBPT(d.Conexao, l.NCM)) {
        LogErro(kNFe, QStringLiteral("NCM do item fora da tabela IBPT"),
                QStringLiteral("produto %1 \"%2\" NCM \"%3\"").arg(l.ID_PRODUTO).arg(l.DESCRICAO, l.NCM));
        throw Excecao(MensagemIBPT(l, p));
    }
}

void TNotaNFe::EscreverLinha(const TLinhaNFe& l, bool nova) {
    QStringList colunas{QStringLiteral("CODIGO"), QStringLiteral("MOTDESICMS"), QStringLiteral("MODBCST"),
                        QStringLiteral("MVA"), QStringLiteral("EMPROMO")};
    for (const auto& c : ColunasInteirasNFe()) colunas << QLatin1String(c.nome);
    for (const auto& c : ColunasTextoNFe()) colunas << QLatin1String(c.nome);
    for (const auto& c : ColunasDecimaisNFe()) colunas << QLatin1String(c.nome);
    QStringList params, sets;
    for (const QString& c : colunas) {
        params << ':' + c;
        if (c != QLatin1String("CODIGO")) sets << c + QStringLiteral(" = :") + c;
    }
    TConsulta q(d.Conexao, nova ? QStringLiteral("insert into NFE_DETALHE (%1) values (%2)").arg(colunas.join(", "), params.join(", "))
                                : QStringLiteral("update NFE_DETALHE set %1 where CODIGO = :CODIGO").arg(sets.join(", ")));
    q.Param("CODIGO").ComoInteiro(l.CODIGO);
    ParamOuNulo(q.Param("MOTDESICMS"), l.MOTDESICMS);
    ParamOuNulo(q.Param("MODBCST"), l.MODBCST);
    l.MVA ? q.Param("MVA").ComoDecimal(*l.MVA) : q.Param("MVA").Nulo();
    q.Param("EMPROMO") = QVariant(l.EMPROMO);
    for (const auto& c : ColunasInteirasNFe()) {
        const int v = l.*c.campo;
        const bool chave = c.campo == &TLinhaNFe::FK_GRADE || c.campo == &TLinhaNFe::FK_LOTE;
        chave && v <= 0 ? q.Param(QLatin1String(c.nome)).Nulo() : q.Param(QLatin1String(c.nome)).ComoInteiro(v);
    }
    for (const auto& c : ColunasTextoNFe()) {
        const QString& v = l.*c.campo;
        v.isEmpty() ? q.Param(QLatin1String(c.nome)).Nulo() : q.Param(QLatin1String(c.nome)).ComoTexto(v);
    }
    for (const auto& c : ColunasDecimaisNFe()) q.Param(QLatin1String(c.nome)).ComoDecimal((l.*c.campo).ComEscala(c.casas));
    q.Executar();
}

void TNotaNFe::RecalcularTotais() {
    Recarregar();
    TotalizarNota(m_cab, m_linhas, m_ctx.CRT);
    TUnidadeDeEscrita unidade(d.Transacao);
    EscreverTotais();
    unidade.Confirmar();
}

void TNotaNFe::EscreverTotais() {
    QStringList sets;
    for (const auto& c : ColunasTotaisNFe()) sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c.nome));
    TConsulta q(d.Conexao, QStringLiteral("update NFE_MASTER set %1 where CODIGO = :C").arg(sets.join(", ")));
    for (const auto& c : ColunasTotaisNFe()) q.Param(QLatin1String(c.nome)).ComoDecimal((m_cab.*c.campo).ComEscala(2));
    q.Param("C").ComoInteiro(m_codigo);
    q.Executar();
}

namespace {
// The document holds header values of up to 13 digits before the cents.
const Decimal kValorMaximoCabecalho(999999999999999, 2);
const struct {
    Decimal TCabecalhoNFe::*campo;
    const char* nome;
} kValoresDoCabecalho[] = {{&TCabecalhoNFe::DESCONTO, "O desconto"},
                           {&TCabecalhoNFe::FRETE, "O frete"},
                           {&TCabecalhoNFe::SEGURO, "O seguro"},
                           {&TCabecalhoNFe::OUTROS, "O valor de outras despesas"}};
QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + v.ComEscala(2).ParaTexto().replace('.', ','); }
} // namespace

Decimal ValorDoCabecalhoNFe(const QString& texto, const QString& campo) {
    return LerNumeroDigitadoNFe(texto, campo, 2, kValorMaximoCabecalho);
}

void TNotaNFe::ConferirValoresDoCabecalho() const {
    for (const auto& v : kValoresDoCabecalho)
        ValorDoCabecalhoNFe((m_cab.*v.campo).ParaTexto(), QString::fromUtf8(v.nome));
    // A discount beyond the products would make the note's value negative
    // (a note without lines keeps no discount).
    Decimal produtos(0, 2);
    for (const auto& l : m_linhas) produtos += l.TOTAL;
    if (!m_linhas.empty() && m_cab.DESCONTO > produtos)
        throw Excecao(QStringLiteral("O desconto da nota (%1) passa do valor dos produtos (%2). Confira o desconto.")
                          .arg(Reais(m_cab.DESCONTO), Reais(produtos)));
}

void TNotaNFe::GravarCabecalho() {
    ConferirValoresDoCabecalho();
    if (m_inserindo) PrimeiraGravacao();
    TUnidadeDeEscrita unidade(d.Transacao);
    if (m_regime == TRegimeEstoqueNFe::PorLinha) {
        TConsulta m(d.Conexao, QStringLiteral("select MOVIMENTO from NFE_MASTER where CODIGO = :C"));
        m.Param("C").ComoInteiro(m_codigo);
        m.Abrir();
        if (!m.Vazia()) VirarEstoqueDasLinhas(Texto(m.Campo(0)));
    }
    TConsulta q(d.Conexao, QStringLiteral("update NFE_MASTER set ID_CLIENTE = :CLI, CFOP = :CFOP, FINALIDADE = :FIN, "
                                          "MOVIMENTO = :MOV, CONSUMIDOR_FINAL = :CF, DESCONTO = :DESC, FRETE = :FRE, "
                                          "SEGURO = :SEG, OUTROS = :OUT, INDPAG = :IP where CODIGO = :C"));
    m_cab.ID_CLIENTE > 0 ? q.Param("CLI").ComoInteiro(m_cab.ID_CLIENTE) : q.Param("CLI").Nulo();
    m_cab.CFOP > 0 ? q.Param("CFOP").ComoInteiro(m_cab.CFOP) : q.Param("CFOP").Nulo();
    q.Param("FIN").ComoTexto(m_cab.FINALIDADE);
    q.Param("MOV").ComoTexto(m_cab.MOVIMENTO);
    q.Param("CF").ComoTexto(m_cab.CONSUMIDOR_FINAL);
    q.Param("DESC").ComoDecimal(m_cab.DESCONTO.ComEscala(2));
    q.Param("FRE").ComoDecimal(m_cab.FRETE.ComEscala(2));
    q.Param("SEG").ComoDecimal(m_cab.SEGURO.ComEscala(2));
    q.Param("OUT").ComoDecimal(m_cab.OUTROS.ComEscala(2));
    q.Param("IP").ComoInteiro(m_cab.INDPAG);
    q.Param("C").ComoInteiro(m_codigo);
    q.Executar();
    TotalizarNota(m_cab, m_linhas, m_ctx.CRT);
    EscreverTotais();
    unidade.Confirmar();
    LerContexto();
}

void TNotaNFe::AplicarPercentualDesconto(const QString& texto) {
    m_cab.DESCONTO = DescontoDoPercentual(m_cab.SUBTOTAL, LerPercentualDesconto(texto));
    GravarCabecalho();
}

// ---------------------------------------------------------------- per-line stock

void TNotaNFe::MoverEstoqueDaLinha(TLinhaNFe& l, const TEdicaoLinhaNFe& antes) {
    if (m_regime != TRegimeEstoqueNFe::PorLinha) return;
    const QString evenda = l.EVENDA.trimmed();
    if (!evenda.isEmpty() && evenda != QLatin1String("N")) return;
    const QString mov = m_cab.MOVIMENTO.trimmed().toUpper();
    if (mov != QLatin1String("S") && mov != QLatin1String("E")) return;
    auto Efeito = [&](const Decimal& qtd) { return EfeitoNoEstoque(mov, qtd); };
    TDMEstoque estoque(d);
    l.GERA_ES = QStringLiteral("S");
    // A line that had not moved (copied from another note, say) takes its whole quantity now.
    const bool moveu = !antes.Inserindo && antes.MoveuEstoque;
    const bool trocou = moveu && (antes.ProdutoAnterior != l.ID_PRODUTO || antes.LoteAnterior != l.FK_LOTE);
    if (trocou) {
        // The old product and batch get back what the line took; the new ones give the whole quantity.
        ::AtualizaEstoque(d, -Efeito(antes.QuantidadeAnterior), antes.ProdutoAnterior);
        estoque.MoverLoteComoEstoque(antes.ProdutoAnterior, antes.LoteAnterior, -Efeito(antes.QuantidadeAnterior));
        ::AtualizaEstoque(d, Efeito(l.QTD), l.ID_PRODUTO);
        estoque.MoverLoteComoEstoque(l.ID_PRODUTO, l.FK_LOTE, Efeito(l.QTD));
        return;
    }
    const Decimal qtd = moveu ? l.QTD - antes.QuantidadeAnterior : l.QTD;
    ::AtualizaEstoque(d, Efeito(qtd), l.ID_PRODUTO);
    estoque.MoverLoteComoEstoque(l.ID_PRODUTO, l.FK_LOTE, Efeito(qtd));
}

// The lines that moved stock did so in the direction the note had then: a
// new direction moves each of them by the difference (an exit of 3 turned
// into an entry brings 6), so what a later edit or deletion gives back is
// what the line really took. A direction that moves nothing gives it all back.
void TNotaNFe::VirarEstoqueDasLinhas(const QString& movimentoAnterior) {
    if (movimentoAnterior.trimmed().toUpper() == m_cab.MOVIMENTO.trimmed().toUpper()) return;
    const bool move = !EfeitoNoEstoque(m_cab.MOVIMENTO, Decimal(1, 0)).EhZero();
    TDMEstoque estoque(d);
    TConsulta g(d.Conexao, QStringLiteral("update NFE_DETALHE set GERA_ES = 'N' where CODIGO = :C"));
    for (TLinhaNFe& l : m_linhas) {
        if (l.GERA_ES != QLatin1String("S")) continue;
        const Decimal q = EfeitoNoEstoque(m_cab.MOVIMENTO, l.QTD) - EfeitoNoEstoque(movimentoAnterior, l.QTD);
        ::AtualizaEstoque(d, q, l.ID_PRODUTO);
        estoque.MoverLoteComoEstoque(l.ID_PRODUTO, l.FK_LOTE, q);
        if (move) continue;
        l.GERA_ES = QStringLiteral("N");
        g.Param("C").ComoInteiro(l.CODIGO);
        g.Executar();
    }
}

bool TNotaNFe::ExcluirLinha(int codigoLinha) {
    if (m_cab.SITUACAO != QLatin1String("1")) return false;
    auto it = std::find_if(m_linhas.begin(), m_linhas.end(), [&](const TLinhaNFe& x) { return x.CODIGO == codigoLinha; });
    if (it == m_linhas.end()) return false;
    TUnidadeDeEscrita unidade(d.Transacao);
    if (m_regime == TRegimeEstoqueNFe::PorLinha && it->GERA_ES == QLatin1String("S")) {
        const Decimal volta = -EfeitoNoEstoque(m_cab.MOVIMENTO, it->QTD);
        ::AtualizaEstoque(d, volta, it->ID_PRODUTO);
        TDMEstoque(d).MoverLoteComoEstoque(it->ID_PRODUTO, it->FK_LOTE, volta);
    }
    TConsulta q(d.Conexao, QStringLiteral("delete from NFE_DETALHE where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigoLinha);
    q.Executar();
    m_linhas.erase(it);
    RenumerarItens();
    TotalizarNota(m_cab, m_linhas, m_ctx.CRT);
    EscreverTotais();
    unidade.Confirmar();
    return true;
}

int TNotaNFe::ExplodirKitsFiscais() {
    if (m_cab.SITUACAO != QLatin1String("1")) return 0;
    struct TKit {
        int codigo, produto;
        Decimal qtd, valor, desconto, outros;
    };
    std::vector<TKit> kits;
    for (const TLinhaNFe& l : m_linhas)
        if (DeveExplodirKitFiscal(d, l.ID_PRODUTO))
            kits.push_back({l.CODIGO, l.ID_PRODUTO, l.QTD, l.PRECO * l.QTD, l.DESCONTO, l.OUTROS});
    if (kits.empty()) return 0;
    const std::vector<TLinhaNFe> linhasAntes = m_linhas;
    const TCabecalhoNFe cabAntes = m_cab;
    int explodidos = 0;
    try {
        TUnidadeDeEscrita unidade(d.Transacao);
        for (const TKit& k : kits) {
            const TItensKitFiscal itens = ExplodirKitFiscalPorReceita(d, k.produto, k.qtd, k.valor, k.desconto, k.outros);
            if (itens.empty()) continue;
            for (const TItemKitFiscal& i : itens) {
                TLinhaNFe l = NovaLinha();
                TrocarProduto(l, i.ID_PRODUTO);
                l.QTD = i.QTD.ComEscala(3);
                l.PRECO = i.PRECO.ComEscala(3);
                l.TOTAL = i.VALOR_ITEM.ComEscala(3);
                l.DESCONTO = i.VDESCONTO.ComEscala(2);
                l.OUTROS = i.ACRESCIMO.ComEscala(2);
                GravarLinha(l, TEdicaoLinhaNFe{});
            }
            ExcluirLinha(k.codigo);
            ++explodidos;
        }
        RenumerarItens();
        unidade.Confirmar();
    } catch (...) {
        // Rolled back with the unit: the note keeps its kit lines.
        m_linhas = linhasAntes;
        m_cab = cabAntes;
        throw;
    }
    LogInfo(kNFe, QStringLiteral("kits fiscais explodidos"), QStringLiteral("NF-e %1: %2 kit(s)").arg(m_cab.NUMERO).arg(explodidos));
    return explodidos;
}

void TNotaNFe::RenumerarItens() {
    TConsulta q(d.Conexao, QStringLiteral("update NFE_DETALHE set ITEM = :I where CODIGO = :C"));
    int n = 0;
    for (auto& l : m_linhas) {
        l.ITEM = ++n;
        q.Param("I").ComoInteiro(n);
        q.Param("C").ComoInteiro(l.CODIGO);
        q.Executar();
    }
}

// ---------------------------------------------------------------- save (F2)

void TNotaNFe::ConferirAntesDeGravar() {
    QString recusa = RecusaCFOPInternoParaOutroEstado(m_ctx, m_ctx.CFOPCabecalho, QStringLiteral("natureza da operação"));
    for (const auto& l : m_linhas) {
        if (!recusa.isEmpty()) break;
        recusa = RecusaCFOPInternoParaOutroEstado(m_ctx, l.CFOP, QStringLiteral("item %1").arg(l.ITEM));
    }
    if (!recusa.isEmpty()) throw Excecao(recusa);
    ConferirValoresDoCabecalho();
    for (const auto& l : m_linhas)
        if (!NCMNaTabelaIBPT(d.Conexao, l.NCM)) {
            LogErro(kNFe, QStringLiteral("NCM do item fora da tabela IBPT"),
                    QStringLiteral("produto %1 \"%2\" NCM \"%3\"").arg(l.ID_PRODUTO).arg(l.DESCRICAO, l.NCM));
            throw Excecao(MensagemIBPT(l, {}));
        }
}

void TNotaNFe::Gravar(bool moverEstoque) {
    ConferirAntesDeGravar();
    std::vector<TLinhaNFe> linhas = m_linhas;
    TCabecalhoNFe cab = m_cab;
    if (cab.Devolucao()) {
        const TDiferencasNFe dif = ConciliarCabecalhoItens(cab, linhas);
        if (!dif.Nenhuma())
            LogAviso(kNFe, QStringLiteral("conciliar cabecalho x itens"),
                     QStringLiteral("NF-e %1 finalidade %2 | rateado entre os itens: desconto %3 frete %4 seguro %5 "
                                    "outros %6")
                         .arg(cab.NUMERO)
                         .arg(cab.FINALIDADE, R2(dif.Desconto).ParaTexto(), R2(dif.Frete).ParaTexto(),
                              R2(dif.Seguro).ParaTexto(), R2(dif.Outros).ParaTexto()));
    } else {
        RatearValoresDoCabecalho(cab, linhas);
    }
    TUnidadeDeEscrita unidade(d.Transacao);
    try {
        for (auto& l : linhas) {
            const TProdutoNFe p = LerProduto(l.ID_PRODUTO);
            // The save posts every line again: its typed bases stay, its shares are new.
            const TEdicaoLinhaNFe antes = EdicaoDaLinha(l);
            l.VFCP = l.VFCPUFDEST = l.VICMSUFDEST = l.VICMSUFREMET = Decimal(0, 2);
            CalcularTributosAproximados(l, m_ctx, p);
            ImpostosAntesDoEstoque(l, m_ctx, p, antes);
            ImpostosDepoisDoEstoque(l, m_ctx, p);
            CalcularDifal(l, m_ctx, p);
            EscreverLinha(l, false);
        }
        TotalizarNota(cab, linhas, m_ctx.CRT);
        std::swap(m_cab, cab);
        std::swap(m_linhas, linhas);
        EscreverTotais();
        if (moverEstoque && m_regime == TRegimeEstoqueNFe::NaGravacao && m_cab.FKVENDA <= 0) Atualiza_Estoque();
        unidade.Confirmar();
    } catch (...) {
        if (unidade.Propria()) Recarregar();
        throw;
    }
}

// The record holds, per product and grid row, the signed quantity the saves
// took out (negative for what an entry note brought in), so a later change of
// MOVIMENTO never turns what was taken into what must be given back.
void TNotaNFe::Atualiza_Estoque() {
    const QString texto = m_cab.MOVIMENTO.trimmed().toUpper();
    const QString direcao = texto.startsWith('E') ? QStringLiteral("E") : QStringLiteral("S");
    const Decimal sinal = direcao == QLatin1String("S") ? Decimal(1, 0) : Decimal(-1, 0);
    const bool propria = !d.Transacao.Ativa();
    LogPasso(kNFe, QStringLiteral("baixar o estoque da nota (Gravar)"),
             QStringLiteral("nota %1").arg(m_cab.NUMERO) +
                 (propria ? QString() : QStringLiteral(" | dentro de transacao ja aberta: quem a abriu commita")));
    TDMEstoque estoque(d);
    try {
        QMap<QString, Decimal> baixado, querido;
        for (const auto& i : estoque.BaixadoDaNFe(m_codigo)) baixado[ChaveEstoque(i.Produto, i.Grade)] += i.Qtd;
        QMap<int, Decimal> loteQuerido, loteBaixado;
        QMap<int, int> produtoDoLote;
        for (const auto& l : m_linhas) {
            if (ItemNFeComEstoqueDaOrigem(l.EVENDA, m_cab.GERA_ES)) continue;
            querido[ChaveEstoque(l.ID_PRODUTO, l.FK_GRADE)] += sinal * l.QTD;
            if (l.FK_LOTE > 0) {
                loteQuerido[l.FK_LOTE] += sinal * l.QTD;
                produtoDoLote[l.FK_LOTE] = l.ID_PRODUTO;
            }
        }
        int produtos = 0, lotes = 0;
        QStringList chaves = baixado.keys();
        for (const QString& k : querido.keys())
            if (!baixado.contains(k)) chaves << k;
        for (const QString& k : chaves) {
            const Decimal delta = querido.value(k) - baixado.value(k);
            if (Abs(delta) < kQuaseZero) continue;
            int produto = 0, grade = 0;
            SepararChave(k, produto, grade);
            // A negative quantity moves the other way (the stock module turns it).
            estoque.AtualizaEstoque(produto, delta, Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
            estoque.AtualizaGrade(produto, grade, delta, QStringLiteral("S"), Decimal(), true);
            estoque.AtualizaComposicao(produto, delta, Decimal(), QStringLiteral("S"), QStringLiteral("R"), true);
            ++produtos;
        }
        TItensEstornoNFe registro;
        for (auto it = querido.cbegin(); it != querido.cend(); ++it) {
            TItemEstornoNFe i;
            SepararChave(it.key(), i.Produto, i.Grade);
            i.Qtd = it.value();
            i.Nota = m_codigo;
            registro.push_back(i);
        }
        estoque.GravarBaixadoNFe(m_codigo, registro);
        for (const auto& i : estoque.LotesBaixadosDaNFe(m_codigo)) {
            loteBaixado[i.Lote] += i.Qtd;
            if (!produtoDoLote.contains(i.Lote)) produtoDoLote[i.Lote] = i.Produto;
        }
        for (auto it = produtoDoLote.cbegin(); it != produtoDoLote.cend(); ++it) {
            const Decimal antes = loteBaixado.value(it.key()), depois = loteQuerido.value(it.key());
            const Decimal delta = depois - antes;
            if (Abs(delta) < kQuaseZero) continue;
            estoque.AtualizaLote(it.value(), it.key(), delta, QStringLiteral("S"), true);
            LogInfo(kNFe, QStringLiteral("saldo do lote"),
                    QStringLiteral("nota %1 | lote %2 produto %3 | %4 -> %5")
                        .arg(m_cab.NUMERO)
                        .arg(it.key())
                        .arg(it.value())
                        .arg(antes.ComEscala(4).ParaTexto(), depois.ComEscala(4).ParaTexto()));
            ++lotes;
        }
        TItensEstornoNFe registroLotes;
        for (auto it = loteQuerido.cbegin(); it != loteQuerido.cend(); ++it) {
            TItemEstornoNFe i;
            i.Lote = it.key();
            i.Produto = produtoDoLote.value(it.key());
            i.Qtd = it.value();
            i.Nota = m_codigo;
            registroLotes.push_back(i);
        }
        estoque.GravarLotesBaixadosNFe(m_codigo, registroLotes);
        LogInfo(kNFe, QStringLiteral("estoque da nota"),
                QStringLiteral("nota %1: %2 produto(s) movido(s), %3 no registro do que o Gravar baixou, %4 lote(s) "
                               "movido(s)")
                    .arg(m_cab.NUMERO)
                    .arg(produtos)
                    .arg(registro.size())
                    .arg(lotes));
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("baixar o estoque da nota (Gravar)"),
                QStringLiteral("nota %1: %2").arg(m_cab.NUMERO).arg(MensagemDaExcecao(e)));
        throw;
    }
}

// ---------------------------------------------------------------- what the editor lists

std::vector<TOpcaoNFe> ClientesDaNFe(TConexao& c) {
    TConsulta q(c, QStringLiteral("select CODIGO, coalesce(RAZAO, FANTASIA), CNPJ from PESSOA where (CLI = 'S' or "
                                  "FORN = 'S') and ATIVO = 'S' order by 2"));
    q.Abrir();
    std::vector<TOpcaoNFe> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), Texto(q.Campo(1)) + QStringLiteral(" | ") + Texto(q.Campo(2))});
    return r;
}

QString OndeAtivarCFOP() { return QStringLiteral("Não aparece na lista? Menu Principal > Fiscal > Localize CFOP e ative."); }

std::vector<TOpcaoNFe> NaturezasDaNFe(TConexao& c, int atual) {
    TConsulta q(c, QStringLiteral("select CODIGO, DESCRICAO from CFOP where ATIVO = 'S' or CODIGO = :A order by CODIGO"));
    q.Param("A").ComoInteiro(atual);
    q.Abrir();
    std::vector<TOpcaoNFe> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), QStringLiteral("%1 - %2").arg(q.Campo(0).ComoInteiro()).arg(Texto(q.Campo(1)))});
    return r;
}

QString TextoSituacaoNFe(const QString& situacao) {
    static const QStringList textos{"ABERTA", "TRANSMITIDA", "CANCELADA", "DUPLICIDADE", "INUTILIZADA", "USO DENEGADO",
                                    QString::fromUtf8("CONTINGÊNCIA")};
    const int i = situacao.trimmed().toInt();
    return i >= 1 && i <= 7 ? textos[i - 1] : QStringLiteral("--");
}

TExclusaoNotaAberta ExcluirNotaVazia(TDados& d, TNotaNFe& nota) {
    if (nota.Inserindo()) return enMantidaAberta;
    const TCabecalhoNFe& cab = nota.Cabecalho();
    if (nota.Regime() == TRegimeEstoqueNFe::NaGravacao && cab.FKVENDA <= 0) {
        TUnidadeDeEscrita unidade(d.Transacao);
        nota.Atualiza_Estoque();
        unidade.Confirmar();
    }
    TConsulta q(d.Conexao, QStringLiteral("select DATA_EMISSAO from NFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(cab.CODIGO);
    q.Abrir();
    const QDateTime emissao = q.Vazia() || q.Campo(0).EhNulo() ? QDateTime() : QDateTime(q.Campo(0).ComoData(), QTime());
    return TdmNFe(d).ExcluirNotaAberta(cab.CODIGO, cab.FKEMPRESA, cab.SERIE, cab.NUMERO, emissao);
}
