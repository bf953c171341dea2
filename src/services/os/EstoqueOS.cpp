// The stock of an order's parts and materials, the fiscal snapshot of an item
// and the deletion of orders.
#include "services/OSController.h"

#include "core/log/Log.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

namespace {
// The stock statement of one product: relative, so two computers moving the
// same product at once never lose each other's change; services never move.
void MoverProduto(TDados& d, int produto, const Decimal& qtd, bool baixa) {
    // The sign goes into the SQL text and the amount is bound, so one statement serves both
    // directions. A null stock counts as zero: taking 3 from it leaves -3, as nothing here stops
    // the stock at zero. The test on SERVICO sits in the statement itself, so callers may pass a
    // service product and no row changes.
    Executar(d,
             QStringLiteral("UPDATE PRODUTO SET QTD_ATUAL = COALESCE(QTD_ATUAL,0) ") + (baixa ? '-' : '+') +
                 QStringLiteral(" :Q WHERE CODIGO = :P AND ((SERVICO IS NULL) OR (SERVICO = 'N'))"),
             {{"Q", Dec(qtd)}, {"P", produto}});
}

// Moves one order line. An ordinary product moves its own stock; a composed one (COMPOSICAO 'S')
// moves the stock of its components and leaves its own QTD_ATUAL as it was. A product that is not
// found ends the call before the grade is touched.
void MoverItem(TDados& d, int produto, int grade, const Decimal& qtd, bool baixa) {
    TConsulta p = Ler(d, QStringLiteral("SELECT COALESCE(COMPOSICAO,'N') FROM PRODUTO WHERE CODIGO = :P"), {{"P", produto}});
    if (p.Vazia()) return;
    if (p.Campo(0).ComoTexto().trimmed() != QLatin1String("S")) {
        MoverProduto(d, produto, qtd, baixa);
    } else {
        // The components go straight to MoverProduto, which does not look at COMPOSICAO, so the
        // breakdown is one level deep: a component that is itself composed moves its own stock.
        TConsulta comp = Ler(d,
                             QStringLiteral("SELECT ID_PRODUTO, COALESCE(QUANTIDADE,0) FATOR FROM PRODUTO_COMPOSICAO WHERE "
                                            "FK_PRODUTO = :P"),
                             {{"P", produto}});
        // Each component moves by its factor times the line's quantity: a factor of 0.25 on a
        // quantity of 3 moves 0.75. Both directions round alike to three places, so a return gives
        // back exactly what the write-off took as long as the composition did not change in
        // between.
        for (comp.Primeiro(); !comp.Eof(); comp.Proximo())
            MoverProduto(d, comp.Campo(0).ComoInteiro(), (comp.Campo(1).ComoDecimal() * qtd).Arredondado(3), baixa);
    }
    // The grade moves by the line's full quantity, composed product or not. Zero means the line
    // has no grade, as MovimentarEstoqueOS reads a null FK_GRADE as 0.
    if (grade > 0)
        Executar(d,
                 QStringLiteral("UPDATE PRODUTO_GRADE SET QTD = COALESCE(QTD,0) ") + (baixa ? '-' : '+') +
                     QStringLiteral(" :Q WHERE CODIGO = :G"),
                 {{"Q", Dec(qtd)}, {"G", grade}});
}

// Takes the order row for this transaction: a writer of the order's rows
// (a receipt, another deletion) waits for it or finds the order gone.
bool TravarOS(TDados& d, int os, TTransacao& tr) {
    // Setting CODIGO to itself changes no data but makes this transaction the writer of the row
    // until it ends. The result is true when exactly one order row was hit, so false means there
    // is no such order.
    return Executar(d, QStringLiteral("UPDATE OS_MASTER SET CODIGO = CODIGO WHERE CODIGO = :OS"), {{"OS", os}}, &tr) == 1;
}

// Yields a row only when the order still holds nothing worth keeping. Checklist answers and custom
// fields count only when they carry a value, so rows created empty do not keep a blank order
// alive; OS_EVENTO is not consulted, so an order with nothing but events is still blank. A new
// column or table that the user can fill belongs in this list too, or an order holding just that
// would be deleted as blank.
const QString kOSEmBranco = QStringLiteral(
    "SELECT M.CODIGO FROM OS_MASTER M WHERE M.CODIGO = :OS "
    "AND TRIM(M.SITUACAO) IN ('A','O') AND M.FK_NFE IS NULL "
    "AND COALESCE(M.FK_CLIENTE,0) = 0 AND COALESCE(M.FK_ATENDENDE,0) = 0 AND COALESCE(M.FK_TECNICO_AGENDA,0) = 0 "
    "AND COALESCE(TRIM(M.NOME),'') = '' AND COALESCE(TRIM(M.FONE1),'') = '' AND COALESCE(TRIM(M.DOCUMENTO),'') = '' "
    "AND COALESCE(TRIM(M.DESCRICAO),'') = '' AND COALESCE(TRIM(M.MARCA),'') = '' AND COALESCE(TRIM(M.MODELO),'') = '' "
    "AND COALESCE(TRIM(M.NUMERO_SERIE),'') = '' AND COALESCE(TRIM(M.PLACA),'') = '' "
    "AND COALESCE(TRIM(M.PROBLEMA),'') = '' AND COALESCE(TRIM(M.LAUDO),'') = '' AND COALESCE(TRIM(M.OBSERVACOES),'') = '' "
    "AND COALESCE(M.TOTAL_GERAL,0) = 0 AND COALESCE(M.ANO,0) = 0 AND COALESCE(M.KM,0) = 0 "
    "AND M.DATA_AGENDADA IS NULL AND M.HORA_AGENDADA IS NULL AND M.PREVISAO_ENTREGA IS NULL "
    "AND NOT EXISTS(SELECT 1 FROM OS_DETALHE X WHERE X.FK_OS_MASTER = M.CODIGO) "
    "AND NOT EXISTS(SELECT 1 FROM OS_MATERIAIS X WHERE X.FK_OS = M.CODIGO) "
    "AND NOT EXISTS(SELECT 1 FROM OS_PAGAMENTO X WHERE X.FK_OS = M.CODIGO) "
    "AND NOT EXISTS(SELECT 1 FROM OS_TECNICO X WHERE X.FK_OS = M.CODIGO) "
    "AND NOT EXISTS(SELECT 1 FROM OS_ANEXO X WHERE X.FK_OS = M.CODIGO) "
    "AND NOT EXISTS(SELECT 1 FROM OS_IMAGEM X WHERE X.FK_OS_MASTER = M.CODIGO) "
    "AND NOT EXISTS(SELECT 1 FROM OS_CHECKLIST_RESP X WHERE X.FK_OS = M.CODIGO AND (COALESCE(TRIM(X.RESPOSTA),'') <> '' "
    "OR COALESCE(TRIM(X.OBSERVACAO),'') <> '')) "
    "AND NOT EXISTS(SELECT 1 FROM OS_CAMPO_VALOR X WHERE X.FK_OS = M.CODIGO AND (COALESCE(TRIM(X.VALOR),'') <> '' "
    "OR X.VALOR_NUM IS NOT NULL OR X.VALOR_DATA IS NOT NULL)) "
    "AND NOT EXISTS(SELECT 1 FROM OS_MASTER X WHERE X.FK_OS_ORIGEM = M.CODIGO) "
    "AND NOT EXISTS(SELECT 1 FROM OS_RECORRENCIA X WHERE X.FK_OS_MODELO = M.CODIGO)");
}  // namespace

// The effect "B" takes the items out of stock and any other text puts them back. ESTOQUE_BAIXADO
// on each line is what makes a repeated call harmless: a write-off picks lines still at 'N', a
// return picks lines at 'S', so the same effect asked twice finds nothing the second time. No
// transaction is started here; stock and flags stay in step only if the caller's write covers
// both.
void TOSController::MovimentarEstoqueOS(TDados& d, int aOS, const QString& aEfeito) {
    const bool baixa = aEfeito.trimmed().toUpper() == QLatin1String("B");
    // Lines typed by hand without a product are left out, as are types other than 'P' and 'M'. A
    // null flag is read as 'N', that is, not yet taken from stock.
    TConsulta itens = Ler(d,
                          QStringLiteral("SELECT CODIGO, FK_PRODUTO, COALESCE(QTD,0) QTD, COALESCE(FK_GRADE,0) FK_GRADE FROM "
                                         "OS_DETALHE WHERE FK_OS_MASTER = :OS AND TIPO IN ('P','M') AND FK_PRODUTO IS NOT NULL "
                                         "AND COALESCE(ESTOQUE_BAIXADO,'N') = :FLAG ORDER BY CODIGO"),
                          {{"OS", aOS}, {"FLAG", baixa ? QStringLiteral("N") : QStringLiteral("S")}});
    for (itens.Primeiro(); !itens.Eof(); itens.Proximo()) {
        const Decimal qtd = itens.Campo(2).ComoDecimal();
        // A zero or negative quantity moves nothing, yet its line is still flagged below like the
        // others.
        if (qtd > Decimal())
            MoverItem(d, itens.Campo(1).ComoInteiro(), itens.Campo(3).ComoInteiro(), qtd, baixa);
        // The flag turns right after the line's own move, and it is the only record that the move
        // took place.
        Executar(d, QStringLiteral("UPDATE OS_DETALHE SET ESTOQUE_BAIXADO = :F WHERE CODIGO = :I"),
                 {{"F", baixa ? QStringLiteral("S") : QStringLiteral("N")}, {"I", itens.Campo(0).ComoInteiro()}});
    }
}

// False covers several cases: an id below 1, a null flag, a line that does not exist and a read
// that failed. Only true is a firm answer.
bool TOSController::ItemComEstoqueBaixado(TDados& d, int aItem) {
    if (aItem <= 0) return false;
    try {
        return TextoDe(Valor(d, QStringLiteral("SELECT COALESCE(ESTOQUE_BAIXADO,'N') FL FROM OS_DETALHE WHERE CODIGO = :I"),
                             {{"I", aItem}}, QStringLiteral("N"))) == QLatin1String("S");
    } catch (const std::exception&) {
        return false;
    }
}

// Copies the product's present tax data into the order line, so a later change in the product does
// not reach it until this runs again. One UPDATE does it all, and a line without a product is left
// alone.
void TOSController::SnapshotFiscalItem(TDados& d, int aItem) {
    if (aItem < 1) return;
    // A null CRT is read as 1. The value decides below which product column feeds CST_CSOSN: CSOSN
    // for 1, CSTICMS for the rest.
    const int crt = InteiroDe(Valor(d, QStringLiteral("SELECT COALESCE(CRT,1) FROM EMPRESA WHERE CODIGO = :E"),
                                    {{"E", d.idEmpresa}}, 1));
    // Builds a subquery tied to the row being updated through the alias D. Column names cannot be
    // bound as parameters, so they are put into the text; they come only from the literals in this
    // method.
    auto doProduto = [](const char* coluna) {
        return QStringLiteral("(SELECT P.%1 FROM PRODUTO P WHERE P.CODIGO = D.FK_PRODUTO)").arg(QLatin1String(coluna));
    };
    // Goods columns are set to null on a service line and service columns on the others, so taking
    // the snapshot again after the line's type changed clears what no longer applies.
    auto daPeca = [&](const char* coluna, const char* doCadastro) {
        return QStringLiteral("D.%1 = CASE WHEN D.TIPO = 'S' THEN NULL ELSE %2 END")
            .arg(QLatin1String(coluna), doProduto(doCadastro));
    };
    auto doServico = [&](const char* coluna, const char* doCadastro) {
        return QStringLiteral("D.%1 = CASE WHEN D.TIPO = 'S' THEN %2 ELSE NULL END")
            .arg(QLatin1String(coluna), doProduto(doCadastro));
    };
    // ISS_RETIDO is the one column not read from the product: a service line keeps its own value,
    // with null turned into 'N'.
    const QStringList sets = {daPeca("NCM", "NCM"),
                              daPeca("CEST", "CEST"),
                              daPeca("CFOP", "CFOP"),
                              daPeca("CST_CSOSN", crt == 1 ? "CSOSN" : "CSTICMS"),
                              doServico("COD_SERVICO_LC116", "COD_SERVICO_LC116"),
                              doServico("CNAE", "CNAE_SERVICO"),
                              doServico("ALIQ_ISS", "ALIQ_ISS"),
                              QStringLiteral("D.ISS_RETIDO = CASE WHEN D.TIPO = 'S' THEN COALESCE(D.ISS_RETIDO,'N') ELSE NULL END")};
    Executar(d, QStringLiteral("UPDATE OS_DETALHE D SET ") + sets.join(QStringLiteral(", ")) +
                    QStringLiteral(" WHERE D.CODIGO = :ITEM AND D.FK_PRODUTO IS NOT NULL"),
             {{"ITEM", aItem}});
}

// Deletes without asking: both callers hold the order row and have made their checks in the same
// transaction. Stock and cash are not put right here.
void TOSController::ApagarLinhasDaOS(TDados& d, int aOS, TTransacao& tr) {
    // OS_MASTER stays last, so that the rows pointing at the order go before the order itself. A
    // new table with order rows must be listed above it.
    static const char* const tabelas[][2] = {
        {"OS_DETALHE", "FK_OS_MASTER"}, {"OS_MATERIAIS", "FK_OS"},      {"OS_ANEXO", "FK_OS"},
        {"OS_CAMPO_VALOR", "FK_OS"},    {"OS_CHECKLIST_RESP", "FK_OS"}, {"OS_TECNICO", "FK_OS"},
        {"OS_PAGAMENTO", "FK_OS"},      {"OS_EVENTO", "FK_OS"},         {"OS_IMAGEM", "FK_OS_MASTER"},
        {"OS_MASTER", "CODIGO"}};
    for (const auto& t : tabelas)
        Executar(d, QStringLiteral("delete from %1 where %2 = :OS").arg(QLatin1String(t[0]), QLatin1String(t[1])),
                 {{"OS", aOS}}, &tr);
}

// Returns true only once the deletion is committed. A refusal and an error both come back as false
// with the reason in aMsg; no std::exception reaches the caller.
bool TOSController::ExcluirOS(TDados& d, int aOS, QString& aMsg) {
    aMsg.clear();
    bool excluiu = false;
    TTransacao tr(d.Conexao);
    try {
        tr.Iniciar();
        // The row is ours before the checks, so what they saw still holds at the deletes.
        TravarOS(d, aOS, tr);
        // The fields are read by position below, so the order of the columns and the order of the
        // checks belong together.
        TConsulta q = Ler(
            d,
            QStringLiteral("select M.SITUACAO, M.FK_NFE, (select count(*) from OS_PAGAMENTO P where P.FK_OS = M.CODIGO) PAGS, "
                           "(select count(*) from OS_DETALHE D where D.FK_OS_MASTER = M.CODIGO and D.ESTOQUE_BAIXADO = 'S') "
                           "BAIXADOS, (select count(*) from OS_MASTER F where F.FK_OS_ORIGEM = M.CODIGO) FILHAS, (select "
                           "count(*) from OS_RECORRENCIA R where R.FK_OS_MODELO = M.CODIGO) CONTRATOS from OS_MASTER M where "
                           "M.CODIGO = :OS"),
            {{"OS", aOS}}, &tr);
        if (q.Vazia()) {
            aMsg = QString::fromUtf8("OS não encontrada.");
        } else {
            const QString sit = q.Campo(0).ComoTexto().trimmed();
            // The first reason that applies is the one shown, so an order that is both finished
            // and paid is refused for its status.
            if (sit != QLatin1String("A") && sit != QLatin1String("O"))
                aMsg = QString::fromUtf8("Só OS EM ABERTO ou ORÇAMENTO pode ser excluída. Finalizada/faturada: use o Cancelar.");
            else if (!q.Campo(1).EhNulo())
                aMsg = QString::fromUtf8("OS tem NF-e vinculada - não pode ser excluída.");
            else if (q.Campo(2).ComoInteiro() > 0)
                aMsg = QString::fromUtf8("OS tem recebimento lançado - estorne no Financeiro antes de excluir.");
            else if (q.Campo(3).ComoInteiro() > 0)
                aMsg = QString::fromUtf8("OS tem item com estoque baixado - use o Cancelar (o cancelamento estorna o estoque).");
            else if (q.Campo(4).ComoInteiro() > 0)
                aMsg = QString::fromUtf8("OS é origem de outra OS (orçamento aprovado) - não pode ser excluída.");
            else if (q.Campo(5).ComoInteiro() > 0)
                aMsg = QString::fromUtf8("OS é modelo de recorrência (contrato) - remova o contrato antes.");
        }
        // The empty message is the verdict: none of the checks above objected.
        if (aMsg.isEmpty()) {
            ApagarLinhasDaOS(d, aOS, tr);
            excluiu = true;
        }
        // A refusal commits as well; it has no change to keep and this lets the order row go.
        tr.Commit();
        return excluiu;
    } catch (const std::exception& e) {
        DesfazerEmSilencio(tr);
        aMsg = QStringLiteral("Erro ao excluir a OS: ") + MensagemDaExcecao(e);
        return false;
    }
}

// Deletes the order only while it is blank. Unlike ExcluirOS it gives no reason for keeping it and
// passes errors on to the caller after undoing the write.
bool TOSController::ExcluirOSSeVazia(TDados& d, int aOS) {
    if (aOS <= 0) return false;
    bool excluiu = false;
    TTransacao tr(d.Conexao);
    try {
        tr.Iniciar();
        TravarOS(d, aOS, tr);
        if (!Ler(d, kOSEmBranco, {{"OS", aOS}}, &tr).Vazia()) {
            ApagarLinhasDaOS(d, aOS, tr);
            excluiu = true;
        }
        tr.Commit();
    } catch (...) {
        DesfazerEmSilencio(tr);
        throw;
    }
    if (!excluiu) return false;
    const QString os = QStringLiteral("O.S. ") + QString::number(aOS);
    // The number is given back only after the commit; earlier, a failed delete could leave the
    // order in place with its number free for another. The answer of DevolverNumeroOS changes just
    // the log text, as the order is gone either way.
    LogInfo(kAreaOS, QStringLiteral("O.S. em branco descartada ao fechar a tela"),
            DevolverNumeroOS(d, aOS) ? os + QStringLiteral(" - numero devolvido ao contador")
                                     : os + QStringLiteral(" - numero NAO devolvido: outra O.S. ") +
                                           QStringLiteral("nova ja tinha sido aberta depois dela"));
    return true;
}
