#include "registers/ListaReceber.h"
#include "registers/Travas.h"

#include "core/data/Dados.h"
#include "registers/CartoesDeTitulos.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

#include <QRegularExpression>

const QStringList kCartoesReceber{QStringLiteral("TODAS"), QStringLiteral("A VENCER"), QStringLiteral("VENCE HOJE"),
                                  QStringLiteral("VENCIDAS"), QStringLiteral("RECEBIDAS")};
const QStringList kCoresCartoesReceber{QStringLiteral("#6C757D"), QStringLiteral("#0D6EFD"), QStringLiteral("#B98900"),
                                       QStringLiteral("#DC3545"), QStringLiteral("#198754")};
const QStringList kTitulosReceber{QStringLiteral(" "), QString::fromUtf8("Número"), QString::fromUtf8("Situação"),
                                  QString::fromUtf8("Emissão"), QString::fromUtf8("Histórico"), QStringLiteral("Doc."),
                                  QString::fromUtf8("Cobrança"), QStringLiteral("Cliente"), QStringLiteral("Vencimento"),
                                  QStringLiteral("Atraso"), QStringLiteral("Valor"), QStringLiteral("Desconto"),
                                  QStringLiteral("Juros"), QStringLiteral("Vl.Recebido"), QStringLiteral("Recebido Em"),
                                  QStringLiteral("Saldo")};
const QStringList kCamposReceber{QStringLiteral("FLAG"),     QStringLiteral("CODIGO"),        QStringLiteral("SITUACAO"),
                                 QStringLiteral("DATA"),     QStringLiteral("HISTORICO"),     QStringLiteral("DOC"),
                                 QStringLiteral("TIPO"),     QStringLiteral("RAZAO"),         QStringLiteral("DTVENCIMENTO"),
                                 QStringLiteral("ATRASO"),   QStringLiteral("VALOR"),         QStringLiteral("DESCONTO"),
                                 QStringLiteral("JUROS"),    QStringLiteral("VRECEBIDO"),     QStringLiteral("DATA_RECEBIMENTO"),
                                 QStringLiteral("VL_RESTANTE")};

namespace {
using TParametros = QList<QPair<QString, QVariant>>;

const char* const kCondicaoCartao[] = {
    nullptr,
    "R.DTVENCIMENTO > :HOJE AND COALESCE(R.SITUACAO, '') <> 'T'",
    "R.DTVENCIMENTO = :HOJE AND COALESCE(R.SITUACAO, '') <> 'T'",
    "R.DTVENCIMENTO < :HOJE AND COALESCE(R.SITUACAO, '') <> 'T'",
    "R.SITUACAO = 'T'",
};

// The search of the sorted column; nothing when the text is empty or not valid for it.
void CondicaoDaBusca(const TFiltroReceber& f, QStringList& w, TParametros& p) {
    const QString texto = f.Busca.trimmed();
    if (texto.isEmpty()) return;
    const QString campo = kCamposReceber.value(f.Coluna);
    if (campo == QLatin1String("CODIGO")) {
        static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,9}$"));
        // A text that is not only digits matches no title.
        w << (soDigitos.match(texto).hasMatch() ? QStringLiteral("R.CODIGO = :BUSCA") : QStringLiteral("1 = 0"));
        if (soDigitos.match(texto).hasMatch()) p.append({QStringLiteral("BUSCA"), texto.toInt()});
    } else if (campo == QLatin1String("HISTORICO") || campo == QLatin1String("DOC") || campo == QLatin1String("RAZAO")) {
        const QString coluna = campo == QLatin1String("RAZAO") ? QStringLiteral("P.RAZAO") : QStringLiteral("R.") + campo;
        w << coluna + (f.PorParte ? QStringLiteral(" CONTAINING :BUSCA") : QStringLiteral(" STARTING WITH :BUSCA"));
        p.append({QStringLiteral("BUSCA"), texto});
    } else if (campo == QLatin1String("TIPO")) {
        const QStringList nomes{QStringLiteral("Carteira"), QStringLiteral("Cheque"), QString::fromUtf8("Cartão"),
                                QStringLiteral("Boleto")};
        const QStringList codigos{QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("B")};
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes[i].startsWith(texto, Qt::CaseInsensitive)) {
                w << QStringLiteral("R.TIPO = :BUSCA");
                p.append({QStringLiteral("BUSCA"), codigos[i]});
                return;
            }
    } else if (QStringList{"VALOR", "DESCONTO", "JUROS", "VRECEBIDO", "VL_RESTANTE"}.contains(campo)) {
        static const QRegularExpression numero(QStringLiteral("^[0-9]{1,12}([.,][0-9]{0,6})?$"));
        if (!numero.match(texto).hasMatch()) return;
        QString normal = texto;
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
        w << QStringLiteral("R.") + campo + QStringLiteral(" >= :BUSCA");
        p.append({QStringLiteral("BUSCA"), QVariant::fromValue(*Decimal::Ler(normal))});
    }
}

// Conditions 1-4 of the list (not the card's).
QString Condicoes(const TFiltroReceber& f, TParametros& p) {
    QStringList w{QStringLiteral("R.CODIGO > 0"), QStringLiteral("R.FKEMPRESA = :EMPRESA")};
    p.append({QStringLiteral("EMPRESA"), f.Empresa});
    if (f.Cliente > 0) {
        w << QStringLiteral("R.FKCLIENTE = :CLIENTE");
        p.append({QStringLiteral("CLIENTE"), f.Cliente});
    }
    CondicaoDaBusca(f, w, p);
    const QString periodo = f.Cartao == 4 ? QStringLiteral("R.DATA_RECEBIMENTO") : QStringLiteral("R.DTVENCIMENTO");
    if (f.Inicio.isValid()) {
        w << periodo + QStringLiteral(" >= :INICIO");
        p.append({QStringLiteral("INICIO"), f.Inicio});
    }
    if (f.Fim.isValid()) {
        w << periodo + QStringLiteral(" <= :FIM");
        p.append({QStringLiteral("FIM"), f.Fim});
    }
    return w.join(QStringLiteral(" AND "));
}

QString Ordem(const TFiltroReceber& f) {
    const QString dir = f.Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    const QString inv = f.Decrescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    switch (f.Coluna) {
    case 0: return QStringLiteral("R.CODIGO");  // the mark column sorts nothing
    case 2: return QStringLiteral("R.SITUACAO") + dir + QStringLiteral(", R.DTVENCIMENTO ASC");
    case 3: return QStringLiteral("R.DATA") + dir + QStringLiteral(", R.CODIGO");
    case 6: return QStringLiteral("R.TIPO") + dir + QStringLiteral(", R.DTVENCIMENTO");
    case 7: return QStringLiteral("P.RAZAO") + dir;
    case 8: return QStringLiteral("R.DTVENCIMENTO") + dir + QStringLiteral(", R.CODIGO");
    case 9: return QStringLiteral("R.DTVENCIMENTO") + inv + QStringLiteral(", R.CODIGO");
    default: return QStringLiteral("R.") + kCamposReceber.value(f.Coluna, QStringLiteral("CODIGO")) + dir;
    }
}

// The list's conditions with those of the chosen card.
QString CondicoesDaLista(const TFiltroReceber& f, TParametros& p) {
    QString onde = Condicoes(f, p);
    if (f.Cartao >= 1 && f.Cartao <= 4) onde += QStringLiteral(" AND ") + QLatin1String(kCondicaoCartao[f.Cartao]);
    return onde;
}

const QString kDe = QStringLiteral(" FROM CRECEBER R LEFT JOIN PESSOA P ON P.CODIGO = R.FKCLIENTE");
}  // namespace

void PrepararListaReceber(TConsulta& q, const TFiltroReceber& f) {
    TParametros p;
    const QString onde = CondicoesDaLista(f, p);
    q.DefinirSQL(QStringLiteral("SELECT R.FLAG, R.CODIGO, R.SITUACAO, R.DATA, R.HISTORICO, R.DOC, R.TIPO, P.RAZAO, "
                                "R.DTVENCIMENTO, IIF(COALESCE(R.SITUACAO, '') <> 'T' AND R.DTVENCIMENTO < :HOJE, "
                                "DATEDIFF(DAY FROM R.DTVENCIMENTO TO CAST(:HOJE AS DATE)), NULL) AS ATRASO, R.VALOR, "
                                "R.DESCONTO, R.JUROS, R.VRECEBIDO, R.DATA_RECEBIMENTO, R.VL_RESTANTE, R.FK_VENDA") +
                 kDe + QStringLiteral(" WHERE ") + onde + QStringLiteral(" ORDER BY ") + Ordem(f));
    q.Param(QStringLiteral("HOJE")) = f.Hoje;
    for (const auto& [nome, valor] : p) q.Param(nome) = valor;
}

void PrepararCarne(TDados& d, TConsulta& q, const TFiltroReceber& f, int atual) {
    TParametros p;
    QString onde = CondicoesDaLista(f, p) + QStringLiteral(" AND COALESCE(R.SITUACAO, '') = 'A'");
    const auto ligar = [&](TConsulta& c) {
        if (f.Cartao >= 1 && f.Cartao <= 3) c.Param(QStringLiteral("HOJE")) = f.Hoje;
        for (const auto& [nome, valor] : p) c.Param(nome) = valor;
    };
    TConsulta marcados(d.Conexao, QStringLiteral("SELECT COUNT(*)") + kDe + QStringLiteral(" WHERE ") + onde +
                                      QStringLiteral(" AND R.FLAG = 'S'"));
    ligar(marcados);
    marcados.Abrir();
    const bool algumMarcado = marcados.Campo(0).ComoInteiro() > 0;
    onde += algumMarcado ? QStringLiteral(" AND R.FLAG = 'S'") : QStringLiteral(" AND R.CODIGO = :ATUAL");
    q.DefinirSQL(QStringLiteral("SELECT R.CODIGO, R.DOC, R.HISTORICO, R.DATA, R.DTVENCIMENTO, R.VL_RESTANTE, P.RAZAO, V.NOME AS "
                                "VENDEDOR") +
                 kDe + QStringLiteral(" LEFT JOIN VENDEDORES V ON V.CODIGO = R.ID_VENDEDOR WHERE ") + onde +
                 QStringLiteral(" ORDER BY R.DTVENCIMENTO, R.CODIGO"));
    ligar(q);
    if (!algumMarcado) q.Param(QStringLiteral("ATUAL")) = atual;
}

QString ObservacaoDoCarne(TDados& d, int empresa) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT OBS_CARNE FROM EMPRESA WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = empresa;
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

TContadoresReceber ContadoresReceber(TDados& d, const TFiltroReceber& f) {
    TContadoresReceber c;
    try {
        TParametros p;
        const QString onde = Condicoes(f, p);
        const TSomasDosCartoes s =
            SomarCartoesDeTitulos(d.Conexao, QStringLiteral("R"), QStringLiteral("VRECEBIDO"), kCondicaoCartao, kDe, onde, p, f.Hoje);
        for (int i = 0; i < 5; ++i) {
            c.Quantidade[i] = s.Quantidade[i];
            c.Saldo[i] = s.Saldo[i];
            c.Recebido[i] = s.Pago[i];
        }
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Financeiro"), QStringLiteral("contadores do contas a receber"), MensagemDaExcecao(e));
        c = TContadoresReceber();
        c.Falhou = true;
    }
    return c;
}

QString SituacaoDoTitulo(const QString& situacao, const QDate& vencimento, const QDate& hoje) {
    if (situacao == QLatin1String("T")) return QStringLiteral("RECEBIDO");
    if (vencimento.isValid() && vencimento < hoje) return QStringLiteral("VENCIDO");
    if (situacao == QLatin1String("P")) return QStringLiteral("PARCIAL");
    return QStringLiteral("EM ABERTO");
}

bool PodeMarcar(const QString& situacao, const Decimal& saldo) {
    return situacao != QLatin1String("T") && saldo > Decimal();
}

void MarcarTitulo(TDados& d, int titulo, bool marcar) {
    d.GravarAtomico(QStringLiteral("marca do titulo %1").arg(titulo), [&] {
        TConsulta q(d.Conexao, marcar ? QStringLiteral("UPDATE CRECEBER SET FLAG = 'S', FK_USUARIO = :U WHERE CODIGO = :C")
                                      : QStringLiteral("UPDATE CRECEBER SET FLAG = 'N', FK_USUARIO = IIF(FK_USUARIO = :U, "
                                                       "NULL, FK_USUARIO) WHERE CODIGO = :C"));
        q.Param(QStringLiteral("U")) = d.idUsuario;
        q.Param(QStringLiteral("C")) = titulo;
        q.Executar();
    });
}

TRecusa PodeExcluirTitulo(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT (SELECT COUNT(*) FROM CRRECEBIMENTO WHERE FKRECEBER = R.CODIGO), "
                                          "COALESCE(R.FK_VENDA, 0), COALESCE(R.FK_NFE, 0), R.DOC FROM CRECEBER R "
                                          "WHERE R.CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulo;
    q.Abrir();
    if (q.Vazia()) return TRecusa::DeErro(QString::fromUtf8("O título %1 não existe mais. Atualize a lista.").arg(titulo));
    if (q.Campo(0).ComoInteiro() > 0) return TRecusa::DeErro(QString::fromUtf8("Não é possivel excluir conta baixada!"));
    if (q.Campo(1).ComoInteiro() > 0)
        return TRecusa::DeErro(QStringLiteral("Lançamento do Contas a Receber foi feito pela Venda!\r\nNão pode ser excluido "
                                              "por aqui!"));
    if (q.Campo(2).ComoInteiro() > 0)
        return TRecusa::DeErro(QString::fromUtf8("Este título foi gerado pela NF-e (parcela ") + q.Campo(3).ComoTexto().trimmed() +
                               QString::fromUtf8(").\r\nPara mudar as parcelas, use o Gerar parcelas da própria nota (aba "
                                                 "Pagamento)."));
    return {};
}

void ExcluirTitulo(TDados& d, int titulo) {
    GravarComTrava(d, QStringLiteral("exclusao do titulo %1").arg(titulo), [&] {
        // Asked again under the title's lock: another computer may have settled
        // it while this one waited for the supervisor, and nothing else stops
        // its receipt and cash row from pointing at a title that is gone.
        TravarLinha(d, QStringLiteral("CRECEBER"), titulo);
        if (const TRecusa r = PodeExcluirTitulo(d, titulo); !r.Vazia()) throw ERecusa(r);
        TConsulta q(d.Conexao, QStringLiteral("DELETE FROM CRECEBER WHERE CODIGO = :C"));
        q.Param(QStringLiteral("C")) = titulo;
        q.Executar();
    });
    LogInfo(QStringLiteral("Financeiro"), QStringLiteral("titulo excluido"), QStringLiteral("titulo %1").arg(titulo));
}

QList<QPair<int, QString>> PessoasParaEscolha(TDados& d, const QString& papeis) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, TRIM(IIF(TRIM(COALESCE(RAZAO, '')) = '', COALESCE(FANTASIA, ''), "
                                          "RAZAO)) || IIF(TRIM(COALESCE(CNPJ, '')) = '', '', ' | ' || TRIM(CNPJ)) AS NOME "
                                          "FROM PESSOA WHERE CODIGO >= 0 AND (%1) ORDER BY 2")
                               .arg(papeis));
    q.Abrir();
    QList<QPair<int, QString>> r;
    for (; !q.Eof(); q.Proximo()) r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()});
    return r;
}

void PrepararProdutosDaVenda(TConsulta& q, int titulo) {
    q.DefinirSQL(QStringLiteral(
        "select D.ITEM, D.ID_PRODUTO, trim(coalesce(P.DESCRICAO, '')) as DESCRICAO, D.QTD, D.UNIDADE, D.PRECO, D.TOTAL "
        "from CRECEBER R join VENDAS_DETALHE D on D.FKVENDA = R.FK_VENDA left join PRODUTO P on P.CODIGO = D.ID_PRODUTO "
        "where R.CODIGO = :T and R.FK_VENDA > 0 order by D.ITEM, D.CODIGO"));
    q.Param(QStringLiteral("T")) = titulo;
}
