/*
 * Lists, reads and saves the small registers: accounts, chart of accounts, salespeople, delivery
 * people and, as a list only, carriers. Each list routine passes its SELECT and searchable columns
 * to MontarLista, which sets the SQL and the search parameter but leaves opening the query to the
 * caller. The save routines refuse bad input with a TRecusa before touching the database, then
 * draw a new code and write within one GravarAtomico. Database errors are thrown, and in that case
 * the caller's code stays as it was.
 */
#include "registers/CadastrosFinanceiros.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"

namespace {
const QString kFalta = QStringLiteral("Falta preencher");
const QString kCadastros = QStringLiteral("Cadastros");

// Blank text is stored as NULL and anything else is trimmed.
QVariant TextoOuNulo(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); }
}  // namespace

// Builds SELECT, WHERE and ORDER BY around the chosen column, which serves for both searching and
// sorting. The typed text goes in only as the parameter :BUSCA, whereas select, fixo and the
// column names are joined into the SQL as they are and must be the program's own text. Parameters
// inside fixo are left for the caller to bind afterwards.
void MontarLista(TConsulta& q, const QString& select, const QList<TColunaBusca>& colunas, const TFiltroCadastro& f,
                 const QString& fixo) {
    // A column index out of range falls back to the first column, so colunas must hold at least
    // one.
    const int indice = f.Coluna >= 0 && f.Coluna < colunas.size() ? f.Coluna : 0;
    const TColunaBusca& c = colunas[indice];
    const QString coluna = QLatin1String(c.coluna);
    const QString busca = f.Busca.trimmed();
    QString onde;
    QVariant valor;
    // With a blank search, or on a column of kind Sem, the list is only sorted and not filtered.
    if (!busca.isEmpty() && c.tipo != TColunaBusca::Sem) {
        if (c.tipo == TColunaBusca::Numero) {
            bool ok = false;
            const qlonglong n = busca.toLongLong(&ok);
            // Text that is not a whole number, such as "12a", must find nothing. Leaving the
            // condition out would list every row instead.
            onde = ok ? coluna + QStringLiteral(" = :BUSCA") : QStringLiteral("1 = 0");
            valor = n;
        } else if (c.tipo == TColunaBusca::Igual) {
            // Compares the whole value, ignoring case and outer blanks: "b" finds an account of
            // type B.
            onde = QStringLiteral("UPPER(TRIM(") + coluna + QStringLiteral(")) = :BUSCA");
            valor = busca.toUpper();
        } else {
            // Only a Texto column can be searched by part, and only when the filter asks for it:
            // "silva" then finds "JOSE SILVA". Otherwise the value has to start with the text,
            // which is also how an Inicio column is searched.
            onde = QStringLiteral("UPPER(") + coluna +
                   (f.PorParte && c.tipo == TColunaBusca::Texto ? QStringLiteral(") CONTAINING :BUSCA")
                                                                 : QStringLiteral(") STARTING WITH :BUSCA"));
            valor = busca.toUpper();
        }
    }
    // The fixed condition and the search are joined with AND, and WHERE is left out when there is
    // neither. A fixo containing OR would need its own parentheses to keep its meaning.
    QStringList condicoes;
    if (!fixo.isEmpty()) condicoes << fixo;
    if (!onde.isEmpty()) condicoes << onde;
    q.DefinirSQL(select + (condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "))) +
                 QStringLiteral(" ORDER BY ") + coluna + (f.Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    // For "12a" valor holds a valid 0, but the SQL "1 = 0" has no :BUSCA to bind, hence the second
    // test.
    if (valor.isValid() && onde != QLatin1String("1 = 0")) q.Param(QStringLiteral("BUSCA")) = valor;
}

// ---------------------------------------------------------------- accounts

void PrepararListaContas(TConsulta& q, const TFiltroCadastro& f) {
    // The columns carry the prefix c. because CODIGO exists in both joined tables. The LEFT JOIN
    // keeps accounts that have no user.
    MontarLista(q,
                QStringLiteral("SELECT c.CODIGO, c.DESCRICAO, c.TIPO, CASE c.SITUACAO WHEN 'A' THEN 'ABERTO' "
                               "WHEN 'F' THEN 'FECHADO' ELSE '' END AS SITUACAO, u.LOGIN AS USUARIO FROM CONTAS c "
                               "LEFT JOIN USUARIOS u ON u.CODIGO = c.ID_USUARIO"),
                {{"c.CODIGO", TColunaBusca::Numero}, {"c.DESCRICAO", TColunaBusca::Texto}, {"c.TIPO", TColunaBusca::Igual}}, f);
}

// Runs parallel to ChavesDosTiposDeConta: the same index gives the name here and the stored letter
// there. A new type must go into both lists at the same place. Mind that CAIXA is stored as X and
// COFRE as C.
const QStringList& NomesDosTiposDeConta() {
    static const QStringList n{QStringLiteral("BANCO"), QStringLiteral("CAIXA"), QStringLiteral("SUBCAIXA"), QStringLiteral("COFRE")};
    return n;
}
const QStringList& ChavesDosTiposDeConta() {
    static const QStringList c{QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("S"), QStringLiteral("C")};
    return c;
}

// Account 1 is the general cash account. GravarConta does not repeat this check, so the caller has
// to ask here before letting the user edit.
TRecusa PodeAlterarConta(int codigo) {
    if (codigo == 1) return TRecusa::DeErro(QString::fromUtf8("Não é permitido alterar o caixa geral!"));
    return TRecusa();
}

// A missing account gives a default record and no exception.
TContaEditada LerConta(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO, ATIVO FROM CONTAS WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TContaEditada c;
    if (q.Vazia()) return c;
    c.Codigo = q.Campo(0).ComoInteiro();
    c.Descricao = q.Campo(1).ComoTexto().trimmed();
    c.Tipo = q.Campo(2).ComoTexto().trimmed();
    // Any stored text other than N counts as active. NULL is not turned into a yes or no: the
    // field is left unassigned.
    if (!q.Campo(3).EhNulo()) c.Ativo = q.Campo(3).ComoTexto().trimmed() != QLatin1String("N");
    return c;
}

// Works on a local copy of the code and hands it to the record only after the write, so a failed
// save leaves a new account new.
TRecusa GravarConta(TDados& d, TContaEditada& c) {
    if (c.Descricao.trimmed().isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Descrição!"), QStringLiteral("DESCRICAO"));
    const bool nova = c.Codigo <= 0;
    int codigo = c.Codigo;
    d.GravarAtomico(QStringLiteral("cadastro de conta"), [&] {
        if (nova) codigo = d.Numerador(QStringLiteral("CONTAS"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        const QString ativo = c.Ativo ? QStringLiteral(", ATIVO = :ATIVO") : QString();
        // ATIVO appears in the SQL only when the record holds a value for it: the UPDATE then sets
        // "TIPO = :TIPO, ATIVO = :ATIVO", otherwise it stops at TIPO and the stored value stays.
        // The binding of :ATIVO below depends on the same test, and the two must agree.
        TConsulta q(d.Conexao, nova ? QStringLiteral("INSERT INTO CONTAS (CODIGO, EMPRESA, DESCRICAO, TIPO%1) VALUES "
                                                     "(:CODIGO, :EMPRESA, :DESCRICAO, :TIPO%2)")
                                          .arg(c.Ativo ? QStringLiteral(", ATIVO") : QString(),
                                               c.Ativo ? QStringLiteral(", :ATIVO") : QString())
                                    : QStringLiteral("UPDATE CONTAS SET DESCRICAO = :DESCRICAO, TIPO = :TIPO%1 WHERE CODIGO = :CODIGO")
                                          .arg(ativo));
        q.Param(QStringLiteral("CODIGO")) = codigo;
        if (nova) q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
        q.Param(QStringLiteral("DESCRICAO")) = c.Descricao.trimmed().toUpper().left(40);
        q.Param(QStringLiteral("TIPO")) = TextoOuNulo(c.Tipo);
        if (c.Ativo) q.Param(QStringLiteral("ATIVO")) = *c.Ativo ? QStringLiteral("S") : QStringLiteral("N");
        q.Executar();
    });
    c.Codigo = codigo;
    LogInfo(kCadastros, QStringLiteral("contas"), QStringLiteral("gravada %1 - %2").arg(codigo).arg(c.Descricao.trimmed().toUpper()));
    return TRecusa();
}

// ---------------------------------------------------------------- chart of accounts

void PrepararListaPlano(TConsulta& q, const TFiltroCadastro& f) {
    TFiltroCadastro semParte = f;
    semParte.PorParte = false;  // the chart's search is always by the start of the name
    MontarLista(q, QStringLiteral("SELECT CODIGO, DESCRICAO, DC FROM PLANO"),
                {{"CODIGO", TColunaBusca::Numero}, {"DESCRICAO", TColunaBusca::Texto}, {"DC", TColunaBusca::Igual}}, semParte);
}

// Index by index the partner of NomesDosGruposDre, both with nine entries. The first key is empty
// and GravarPlano stores it as NULL. GravarPlano also compares with "DOP" by text, so that key
// cannot be renamed here alone.
const QStringList& ChavesDosGruposDre() {
    static const QStringList c{QString(), QStringLiteral("REC"), QStringLiteral("DED"), QStringLiteral("CMV"), QStringLiteral("DOP"),
                               QStringLiteral("DFI"), QStringLiteral("RFI"), QStringLiteral("IRP"), QStringLiteral("NAO")};
    return c;
}
const QStringList& NomesDosGruposDre() {
    static const QStringList n{QString::fromUtf8("(sem grupo)"),
                               QStringLiteral("Receita operacional"),
                               QString::fromUtf8("Dedução da receita bruta"),
                               QStringLiteral("Custo da mercadoria vendida"),
                               QStringLiteral("Despesa operacional"),
                               QStringLiteral("Despesa financeira"),
                               QStringLiteral("Receita financeira"),
                               QString::fromUtf8("Provisão para IRPJ / CSLL"),
                               QString::fromUtf8("Não entra na DRE")};
    return n;
}
// Pairs with NomesDosSubgruposDre by index. GravarPlano keeps a subgroup only when the group is
// DOP.
const QStringList& ChavesDosSubgruposDre() {
    static const QStringList c{QString(), QStringLiteral("VENDAS"), QStringLiteral("ADMINISTRATIVAS"), QStringLiteral("GERAIS")};
    return c;
}
const QStringList& NomesDosSubgruposDre() {
    static const QStringList n{QString::fromUtf8("(não se aplica)"), QStringLiteral("Despesas com vendas"),
                               QStringLiteral("Administrativas"), QStringLiteral("Gerais")};
    return n;
}

// As with LerConta, an unknown code gives a default record, which the caller must notice before
// saving it.
TPlanoEditado LerPlano(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, CONTA_COMPLETA, DC, DESCRICAO, GRUPO_DRE, SUBGRUPO_DRE FROM PLANO "
                                          "WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TPlanoEditado p;
    if (q.Vazia()) return p;
    p.Codigo = q.Campo(0).ComoInteiro();
    p.ContaCompleta = q.Campo(1).ComoTexto().trimmed();
    p.Dc = q.Campo(2).ComoTexto().trimmed();
    p.Descricao = q.Campo(3).ComoTexto().trimmed();
    p.GrupoDre = q.Campo(4).ComoTexto().trimmed();
    p.SubgrupoDre = q.Campo(5).ComoTexto().trimmed();
    return p;
}

// The debit or credit mark and the subgroup are settled before the write: "credito" becomes "C"
// and a blank mark becomes "D". Moving an account from DOP to REC stores its subgroup as NULL,
// even if the form still had one.
TRecusa GravarPlano(TDados& d, TPlanoEditado& p) {
    if (p.Descricao.trimmed().isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Descrição!"), QStringLiteral("DESCRICAO"));
    // DC is required by the table: a new account without a choice is a debit, as the form starts.
    const QString dc = p.Dc.trimmed().isEmpty() ? QStringLiteral("D") : p.Dc.trimmed().toUpper().left(1);
    // The subgroup only splits operating expenses.
    const QString subgrupo = p.GrupoDre == QLatin1String("DOP") ? p.SubgrupoDre.trimmed() : QString();
    const bool novo = p.Codigo <= 0;
    int codigo = p.Codigo;
    d.GravarAtomico(QStringLiteral("cadastro do plano de contas"), [&] {
        if (novo) codigo = d.Numerador(QStringLiteral("PLANO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta q(d.Conexao, novo ? QStringLiteral("INSERT INTO PLANO (CODIGO, CONTA_COMPLETA, DC, DESCRICAO, GRUPO_DRE, "
                                                     "SUBGRUPO_DRE) VALUES (:CODIGO, :CONTA, :DC, :DESCRICAO, :GRUPO, :SUBGRUPO)")
                                    : QStringLiteral("UPDATE PLANO SET CONTA_COMPLETA = :CONTA, DC = :DC, DESCRICAO = :DESCRICAO, "
                                                     "GRUPO_DRE = :GRUPO, SUBGRUPO_DRE = :SUBGRUPO WHERE CODIGO = :CODIGO"));
        q.Param(QStringLiteral("CODIGO")) = codigo;
        q.Param(QStringLiteral("CONTA")) = TextoOuNulo(p.ContaCompleta.left(30));
        q.Param(QStringLiteral("DC")) = dc;
        // The description keeps the case in which it was typed, while account names are
        // upper-cased.
        q.Param(QStringLiteral("DESCRICAO")) = p.Descricao.trimmed().left(100);
        q.Param(QStringLiteral("GRUPO")) = TextoOuNulo(p.GrupoDre);
        q.Param(QStringLiteral("SUBGRUPO")) = TextoOuNulo(subgrupo);
        q.Executar();
    });
    p.Codigo = codigo;
    // Hands the mark actually stored back to the record, so a blank choice shows as D afterwards.
    p.Dc = dc;
    LogInfo(kCadastros, QStringLiteral("plano de contas"), QStringLiteral("gravado %1 - %2").arg(codigo).arg(p.Descricao.trimmed()));
    return TRecusa();
}

// ---------------------------------------------------------------- salespeople and delivery people

void PrepararListaVendedores(TConsulta& q, const TFiltroCadastro& f, int empresa) {
    // Names are found by their start, whatever the company's search setting.
    MontarLista(q, QStringLiteral("SELECT CODIGO, NOME, COALESCE(NULLIF(TRIM(ATIVO), ''), 'S') AS ATIVO, CMA, CMP FROM VENDEDORES"),
                {{"CODIGO", TColunaBusca::Numero}, {"NOME", TColunaBusca::Inicio}}, f, QStringLiteral("EMPRESA = :EMPRESA"));
    // MontarLista has put :EMPRESA into the SQL through the fixed condition but does not bind it,
    // so this must follow that call.
    q.Param(QStringLiteral("EMPRESA")) = empresa;
}

// Throws when the salesperson is gone. A blank ATIVO reads as active, in line with the COALESCE in
// the list's SELECT.
TVendedorEditado LerVendedor(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT NOME, ATIVO, COALESCE(CMA, 0), COALESCE(CMP, 0) FROM VENDEDORES WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O vendedor %1 não existe mais.").arg(codigo));
    return {codigo, q.Campo(0).ComoTexto().trimmed(), q.Campo(1).ComoTexto().trimmed() != QLatin1String("N"), q.Campo(2).ComoDecimal(),
            q.Campo(3).ComoDecimal()};
}

// The name is trimmed, upper-cased and cut in the caller's record itself, even when the save is
// then refused.
TRecusa GravarVendedor(TDados& d, TVendedorEditado& v) {
    v.Nome = v.Nome.trimmed().toUpper().left(40);
    if (v.Nome.isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Nome!"), QStringLiteral("NOME"));
    // Both percentages must lie within 0 to 100, the ends included.
    for (const Decimal& c : {v.Cma, v.Cmp})
        if (c < Decimal() || c > Decimal::DeInteiro(100))
            return TRecusa::Aviso(QString::fromUtf8("Atenção"), QString::fromUtf8("A comissão vai de 0 a 100%."), QStringLiteral("CMA"));
    // The new code is assigned to v inside the write. After a failure it has to go back to 0, or
    // the next attempt would skip the INSERT and its UPDATE would match no row.
    const int antes = v.Codigo;
    try {
        d.GravarAtomico(QStringLiteral("cadastro de vendedor"), [&] {
            if (v.Codigo == 0) {
                v.Codigo = d.Numerador(QStringLiteral("VENDEDORES"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                // Creates the row without a name and with zero commissions; the UPDATE that
                // follows in the same atomic write fills in the real values.
                TConsulta n(d.Conexao, QStringLiteral("INSERT INTO VENDEDORES (CODIGO, EMPRESA, ATIVO, CMA, CMP) VALUES (:C, :E, 'S', 0, 0)"));
                n.Param(QStringLiteral("C")) = v.Codigo;
                n.Param(QStringLiteral("E")) = d.idEmpresa;
                n.Executar();
            }
            TConsulta q(d.Conexao, QStringLiteral("UPDATE VENDEDORES SET NOME = :NOME, ATIVO = :ATIVO, CMA = :CMA, CMP = :CMP WHERE CODIGO = :C"));
            q.Param(QStringLiteral("NOME")) = v.Nome;
            q.Param(QStringLiteral("ATIVO")) = v.Ativo ? QStringLiteral("S") : QStringLiteral("N");
            q.Param(QStringLiteral("CMA")) = QVariant::fromValue(v.Cma.Arredondado(2));
            q.Param(QStringLiteral("CMP")) = QVariant::fromValue(v.Cmp.Arredondado(2));
            q.Param(QStringLiteral("C")) = v.Codigo;
            q.Executar();
        });
    } catch (...) {
        v.Codigo = antes;
        throw;
    }
    LogInfo(kCadastros, QStringLiteral("vendedor"), QStringLiteral("gravado %1").arg(v.Codigo));
    return TRecusa();
}

// A refusal by the database reaches the user as one message, a plain sentence followed by the
// cause. Deleting a code that no longer exists affects no row and raises nothing here.
void ExcluirVendedor(TDados& d, int codigo) {
    try {
        d.GravarAtomico(QStringLiteral("exclusao do vendedor %1").arg(codigo), [&] {
            TConsulta q(d.Conexao, QStringLiteral("DELETE FROM VENDEDORES WHERE CODIGO = :C"));
            q.Param(QStringLiteral("C")) = codigo;
            q.Executar();
        });
    } catch (const std::exception& e) {
        throw Excecao(QString::fromUtf8("Não foi possível excluir o vendedor!\r\n") + MensagemDaExcecao(e));
    }
    LogInfo(kCadastros, QStringLiteral("vendedor"), QStringLiteral("excluido %1").arg(codigo));
}

void PrepararListaEntregadores(TConsulta& q, const TFiltroCadastro& f) {
    MontarLista(q, QStringLiteral("SELECT CODIGO, NOME FROM ENTREGADOR"), {{"CODIGO", TColunaBusca::Numero}, {"NOME", TColunaBusca::Texto}}, f);
}

// Throws when the row is gone, so an empty result means that the stored name is blank.
QString LerEntregador(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT NOME FROM ENTREGADOR WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O entregador %1 não existe mais.").arg(codigo));
    return q.Campo(0).ComoTexto().trimmed();
}

// The code is passed in and out: 0 asks for a new one, which the caller receives only after the
// write has succeeded.
TRecusa GravarEntregador(TDados& d, int& codigo, const QString& nome) {
    const QString n = nome.trimmed().toUpper().left(50);
    if (n.isEmpty()) return TRecusa::Aviso(kFalta, QStringLiteral("Digite o Nome!"), QStringLiteral("NOME"));
    int novo = codigo;
    d.GravarAtomico(QStringLiteral("cadastro de entregador"), [&] {
        if (novo == 0) novo = d.Numerador(QStringLiteral("ENTREGADOR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        // One statement serves both cases, matching on CODIGO. A delivery person deleted in the
        // meantime is therefore inserted again under the old code.
        TConsulta q(d.Conexao, QStringLiteral("UPDATE OR INSERT INTO ENTREGADOR (CODIGO, NOME) VALUES (:C, :N) MATCHING (CODIGO)"));
        q.Param(QStringLiteral("C")) = novo;
        q.Param(QStringLiteral("N")) = n;
        q.Executar();
    });
    codigo = novo;
    LogInfo(kCadastros, QStringLiteral("entregador"), QStringLiteral("gravado %1").arg(codigo));
    return TRecusa();
}

// Situation 1 lists the active carriers, 2 the inactive ones, and any other value lists both. A
// row whose ATIVO is neither S nor N shows up only in the last case.
void PrepararListaTransportadoras(TConsulta& q, const TFiltroCadastro& f, int empresa, int situacao) {
    // Carriers with a negative code are kept out of the list in every situation.
    QString fixo = QStringLiteral("EMPRESA = :EMPRESA AND CODIGO >= 0");
    if (situacao == 1) fixo += QStringLiteral(" AND ATIVO = 'S'");
    else if (situacao == 2) fixo += QStringLiteral(" AND ATIVO = 'N'");
    MontarLista(q, QStringLiteral("SELECT CODIGO, NOME, APELIDO, CNPJ, IE, CIDADE, UF FROM TRANSPORTADORA"),
                {{"CODIGO", TColunaBusca::Numero}, {"NOME", TColunaBusca::Texto}, {"APELIDO", TColunaBusca::Texto},
                 {"CNPJ", TColunaBusca::Inicio}, {"IE", TColunaBusca::Inicio}, {"CIDADE", TColunaBusca::Texto},
                 {"UF", TColunaBusca::Inicio}},
                f, fixo);
    // Bound after MontarLista, which sets the SQL that contains this parameter.
    q.Param(QStringLiteral("EMPRESA")) = empresa;
}
