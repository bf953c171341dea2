/*
 * Moves one PESSOA row between the database and TPessoaCompleta and supplies the lists its editor
 * needs. Reading and writing both take two steps: LerPessoa reads the main columns and hands over
 * to LerAdicionais, and GravarPessoa writes the main columns and then calls GravarAdicionais
 * within the same atomic write. The checks stand apart: GravarPessoa runs none of them, so the
 * caller has to go through ParaConferir and ConferirAdicionaisDaPessoa first. A record with code 0
 * is a new person throughout, and that alone decides between INSERT and UPDATE.
 */
#include "registers/CadastroPessoa.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QRegularExpression>

namespace {
QString SN(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }
// Blank text gives the caller's default; otherwise only S counts as true, in either case, so " s "
// is true while "N" or any stray letter is false.
bool Marcado(const TCampo& c, bool padrao) {
    const QString t = c.ComoTexto().trimmed().toUpper();
    return t.isEmpty() ? padrao : t == QLatin1String("S");
}
}  // namespace

// Writes nothing and leaves Codigo at 0, which GravarPessoa later takes as the sign to insert. If
// the company row is not found, state and city stay empty and CodMun stays 0. The quick
// registration also calls this, just for the state and city.
TPessoaCompleta NovaPessoa(TDados& d) {
    TPessoaCompleta p;
    p.Isento = QStringLiteral("2");
    p.RegimeTributario = QStringLiteral("SIMPLES");
    p.Limite = Decimal(0, 2);
    TConsulta q(d.Conexao, QStringLiteral("SELECT UF, ID_CIDADE, CIDADE FROM EMPRESA WHERE CODIGO = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    if (!q.Vazia()) {
        p.Uf = q.Campo(0).ComoTexto().trimmed();
        p.CodMun = q.Campo(1).ComoInteiro();
        p.Municipio = q.Campo(2).ComoTexto().trimmed();
    }
    return p;
}

namespace {
// A second query on the same row, found by p.Codigo, so LerPessoa has to fill the code before
// calling it. Fields are picked by position: a column added in the middle of the SELECT shifts
// every index after it. If the row is gone by now, the further fields simply keep their defaults.
void LerAdicionais(TDados& d, TPessoaCompleta& p) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT COALESCE(TABELA_PRECO_PESSOA, 0), PARC, TECNICO, ATENDENTE, GOVERNAMENTAL, "
                                          "RETEM_ISS, COALESCE(COMISSAO_PADRAO, 0), COALESCE(TIPO_ENTE_GOV, 0), FONE2, CELULAR2, "
                                          "WHATSAPP, EMAIL2, SEXO, ECIVIL, PAI, MAE, TIPO_RECEBIMENTO, AUTORIZ1, AUTORIZ2, "
                                          "AUTORIZ3, DT_NASC, DT_ADMISSAO, DT_DEMISSAO, COALESCE(SALARIO, 0), FOTO FROM PESSOA "
                                          "WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = p.Codigo;
    q.Abrir();
    if (q.Vazia()) return;
    auto t = [&q](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    p.TabelaPreco = q.Campo(0).ComoInteiro();
    // The rural producer flag lives in the column PARC; GravarAdicionais writes it back to the
    // same one.
    p.ProdutorRural = Marcado(q.Campo(1), false);
    p.Tecnico = Marcado(q.Campo(2), false);
    p.Atendente = Marcado(q.Campo(3), false);
    p.Governamental = Marcado(q.Campo(4), false);
    p.RetemIss = Marcado(q.Campo(5), false);
    p.Comissao = q.Campo(6).ComoDecimal();
    p.TipoEnteGov = q.Campo(7).ComoInteiro();
    p.Fone2 = t(8);
    p.Celular2 = t(9);
    p.WhatsApp = t(10);
    p.Email2 = t(11);
    p.Sexo = t(12);
    p.EstadoCivil = t(13);
    p.Pai = t(14);
    p.Mae = t(15);
    p.TipoRecebimento = t(16);
    // Positions 17, 18 and 19 are AUTORIZ1 to AUTORIZ3, so the three columns must stay side by
    // side in the SELECT.
    for (int i = 0; i < 3; ++i) p.Autorizados[i] = t(17 + i);
    p.Nascimento = q.Campo(20).ComoData();
    p.Admissao = q.Campo(21).ComoData();
    p.Demissao = q.Campo(22).ComoData();
    p.Salario = q.Campo(23).ComoDecimal();
    p.Foto = q.Campo(24).ComoBytes();
}

// An invalid QDate, which is what the record's dates start as, goes to the database as NULL.
QVariant DataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Inside the save's write: the further fields of the row just written.
void GravarAdicionais(TDados& d, int codigo, const TPessoaCompleta& p) {
    // Every column listed here is overwritten with what the record holds. A record for an existing
    // person should therefore come from LerPessoa: one filled in by hand with only some fields
    // would blank the others in the stored row.
    TConsulta q(d.Conexao, QStringLiteral(
        "UPDATE PESSOA SET TABELA_PRECO_PESSOA = :TABELA, PARC = :PARC, TECNICO = :TECNICO, ATENDENTE = :ATENDENTE, "
        "GOVERNAMENTAL = :GOV, RETEM_ISS = :ISS, COMISSAO_PADRAO = :COMISSAO, TIPO_ENTE_GOV = :ENTE, FONE2 = :FONE2, "
        "CELULAR2 = :CELULAR2, WHATSAPP = :WHATSAPP, EMAIL2 = :EMAIL2, SEXO = :SEXO, ECIVIL = :ECIVIL, PAI = :PAI, MAE = :MAE, "
        "TIPO_RECEBIMENTO = :RECEBIMENTO, AUTORIZ1 = :A1, AUTORIZ2 = :A2, AUTORIZ3 = :A3, DT_NASC = :NASC, "
        "DT_ADMISSAO = :ADMISSAO, DT_DEMISSAO = :DEMISSAO, SALARIO = :SALARIO, FOTO = :FOTO WHERE CODIGO = :C"));
    // 0 means no table and is stored as NULL; LerAdicionais turns the NULL back into 0 with
    // COALESCE, so the value survives a read and a save. TIPO_ENTE_GOV works the same way.
    q.Param(QStringLiteral("TABELA")) = p.TabelaPreco > 0 ? QVariant(p.TabelaPreco) : QVariant();
    q.Param(QStringLiteral("PARC")) = SN(p.ProdutorRural);
    q.Param(QStringLiteral("TECNICO")) = SN(p.Tecnico);
    q.Param(QStringLiteral("ATENDENTE")) = SN(p.Atendente);
    q.Param(QStringLiteral("GOV")) = SN(p.Governamental);
    q.Param(QStringLiteral("ISS")) = SN(p.RetemIss);
    q.Param(QStringLiteral("COMISSAO")) = QVariant::fromValue(p.Comissao.Arredondado(2));
    q.Param(QStringLiteral("ENTE")) = p.TipoEnteGov > 0 ? QVariant(p.TipoEnteGov) : QVariant();
    // Texts are cut to a fixed length without telling the user: a phone typed with 16 characters
    // keeps its first 14. Trimming comes first, so leading blanks do not use up that length.
    q.Param(QStringLiteral("FONE2")) = p.Fone2.trimmed().left(14);
    q.Param(QStringLiteral("CELULAR2")) = p.Celular2.trimmed().left(14);
    q.Param(QStringLiteral("WHATSAPP")) = p.WhatsApp.trimmed().left(14);
    q.Param(QStringLiteral("EMAIL2")) = p.Email2.trimmed().left(60);
    q.Param(QStringLiteral("SEXO")) = p.Sexo.trimmed().left(10);
    q.Param(QStringLiteral("ECIVIL")) = p.EstadoCivil.trimmed().left(10);
    q.Param(QStringLiteral("PAI")) = p.Pai.trimmed().left(50);
    q.Param(QStringLiteral("MAE")) = p.Mae.trimmed().left(50);
    q.Param(QStringLiteral("RECEBIMENTO")) = p.TipoRecebimento.trimmed().left(20);
    // Builds the names :A1, :A2 and :A3 from i = 0, 1 and 2; they must match the ones in the
    // UPDATE text.
    for (int i = 0; i < 3; ++i) q.Param(QStringLiteral("A%1").arg(i + 1)) = p.Autorizados[i].trimmed().left(30);
    q.Param(QStringLiteral("NASC")) = DataOuNulo(p.Nascimento);
    q.Param(QStringLiteral("ADMISSAO")) = DataOuNulo(p.Admissao);
    q.Param(QStringLiteral("DEMISSAO")) = DataOuNulo(p.Demissao);
    q.Param(QStringLiteral("SALARIO")) = QVariant::fromValue(p.Salario.Arredondado(2));
    // An empty photo becomes NULL, so clearing Foto in the record removes the stored picture.
    q.Param(QStringLiteral("FOTO")) = p.Foto.isEmpty() ? QVariant() : QVariant(p.Foto);
    q.Param(QStringLiteral("C")) = codigo;
    q.Executar();
}
}  // namespace

// Stops at the first limit broken and returns that one refusal; an empty TRecusa means that all
// passed. The bounds themselves are accepted: a commission of 0 or 100 goes through, 100.01 does
// not.
TRecusa ConferirAdicionaisDaPessoa(const TPessoaCompleta& p) {
    const QString atencao = QString::fromUtf8("Atenção");
    if (p.Comissao < Decimal() || p.Comissao > Decimal::DeInteiro(100))
        return TRecusa::Aviso(atencao, QString::fromUtf8("A comissão do técnico vai de 0 a 100%."), QStringLiteral("COMISSAO_PADRAO"));
    if (p.Salario < Decimal() || p.Salario > Decimal::DeInteiro(999999999) || p.Limite < Decimal() ||
        p.Limite > Decimal::DeInteiro(999999999))
        return TRecusa::Aviso(atencao, QString::fromUtf8("Limite e salário não podem ser negativos nem maiores que 999.999.999."),
                              QStringLiteral("LIMITE"));
    if (p.TipoEnteGov < 0 || p.TipoEnteGov > 6)
        return TRecusa::Aviso(atencao, QString::fromUtf8("Escolha o ente governamental na lista."), QStringLiteral("TIPO_ENTE_GOV"));
    return {};
}

// The fixed first item has code 0, the same value that GravarAdicionais stores as NULL. Inactive
// tables are left out, so a person may still hold a code that is not in this list.
QList<QPair<int, QString>> TabelasDePreco(TDados& d) {
    QList<QPair<int, QString>> r{{0, QString::fromUtf8("Não usa Tab. preço")}};
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO FROM TABELA_PRECO WHERE ATIVO = 'S' ORDER BY CODIGO"));
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed()});
    return r;
}

// An unknown code raises nothing: it returns a default record whose Codigo is 0. The caller has to
// test for that, because GravarPessoa would take such a record for a new person and insert it.
TPessoaCompleta LerPessoa(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, TIPO, CNPJ, IE, ISENTO, REGIME_TRIBUTARIO, RAZAO, FANTASIA, ENDERECO, "
                                          "NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, UF, CEP, CODMUN, FONE1, CELULAR1, EMAIL1, "
                                          "LIMITE, CLI, FORN, FUN, ADM, ATIVO, CCF, OBS FROM PESSOA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    TPessoaCompleta p;
    if (q.Vazia()) return p;
    auto t = [&q](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    p.Codigo = q.Campo(0).ComoInteiro();
    p.Tipo = t(1);
    p.Cnpj = t(2);
    p.Ie = t(3);
    p.Isento = t(4);
    p.RegimeTributario = t(5);
    p.Razao = t(6);
    p.Fantasia = t(7);
    p.Endereco = t(8);
    p.Numero = t(9);
    p.Complemento = t(10);
    p.Bairro = t(11);
    p.Municipio = t(12);
    p.Uf = t(13);
    p.Cep = t(14);
    p.CodMun = q.Campo(15).ComoInteiro();
    p.Fone1 = t(16);
    p.Celular1 = t(17);
    p.Email1 = t(18);
    p.Limite = q.Campo(19).ComoDecimal();
    p.Cliente = Marcado(q.Campo(20), false);
    p.Fornecedor = Marcado(q.Campo(21), false);
    p.Funcionario = Marcado(q.Campo(22), false);
    p.Administradora = Marcado(q.Campo(23), false);
    // Blank counts as active here, while a blank role flag counts as not ticked.
    p.Ativo = Marcado(q.Campo(24), true);
    p.Ccf = Marcado(q.Campo(25), false);
    // Read without trimming, unlike the other texts, and saved as it is, so the spacing of the
    // notes is kept.
    p.Obs = q.Campo(26).ComoTexto();
    LerAdicionais(d, p);
    return p;
}

// Copies the fields untouched, so the checks see the text as typed and not the trimmed and
// shortened form that GravarPessoa stores. Whether the city was really chosen cannot be told from
// the record, hence the extra argument.
TPessoaEditada ParaConferir(const TPessoaCompleta& p, bool cidadeValida) {
    TPessoaEditada e;
    e.Codigo = p.Codigo;
    e.Tipo = p.Tipo;
    e.Cnpj = p.Cnpj;
    e.Ie = p.Ie;
    e.Isento = p.Isento;
    e.Uf = p.Uf;
    e.Razao = p.Razao;
    e.Endereco = p.Endereco;
    e.Numero = p.Numero;
    e.Bairro = p.Bairro;
    e.Municipio = p.Municipio;
    e.Cep = p.Cep;
    e.Email1 = p.Email1;
    e.RegimeTributario = p.RegimeTributario;
    e.CidadeValida = cidadeValida;
    return e;
}

// The new code is kept in a local variable until the write has succeeded. If the write throws, the
// record still has its old code and a second attempt is again treated as new.
void GravarPessoa(TDados& d, TPessoaCompleta& p) {
    const bool nova = p.Codigo <= 0;
    int codigo = p.Codigo;
    // An empty nickname takes the name.
    const QString fantasia = p.Fantasia.trimmed().isEmpty() ? p.Razao.trimmed().left(50) : p.Fantasia.trimmed();
    // The code, the main columns and the further fields belong to one atomic write, so an error in
    // GravarAdicionais also undoes the row written just before it.
    d.GravarAtomico(QStringLiteral("cadastro de pessoa"), [&] {
        if (nova) codigo = d.Numerador(QStringLiteral("PESSOA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        // Used by the UPDATE alone; the INSERT below spells out the same columns again. A new
        // column has to go into both texts and also get its parameter.
        const QString colunas = QStringLiteral(
            "TIPO = :TIPO, CNPJ = :CNPJ, IE = :IE, ISENTO = :ISENTO, REGIME_TRIBUTARIO = :REGIME, RAZAO = :RAZAO, "
            "FANTASIA = :FANTASIA, ENDERECO = :ENDERECO, NUMERO = :NUMERO, COMPLEMENTO = :COMPLEMENTO, BAIRRO = :BAIRRO, "
            "MUNICIPIO = :MUNICIPIO, UF = :UF, CEP = :CEP, CODMUN = :CODMUN, FONE1 = :FONE1, CELULAR1 = :CELULAR1, "
            "EMAIL1 = :EMAIL1, LIMITE = :LIMITE, CLI = :CLI, FORN = :FORN, FUN = :FUN, ADM = :ADM, ATIVO = :ATIVO, CCF = :CCF, "
            "OBS = :OBS");
        // Ticking CCF/SPC marks SPC too; unticking it leaves SPC as it was.
        const QString spc = p.Ccf ? QStringLiteral(", SPC = 'S'") : QString();
        // On INSERT, TECNICO, ATENDENTE and SALARIO get fixed starting values that
        // GravarAdicionais replaces moments later with those of the record.
        TConsulta q(d.Conexao,
                    nova ? QStringLiteral("INSERT INTO PESSOA (CODIGO, EMPRESA, REFERENCIA, DT_CADASTRO, FAB, TRAN, FATURA, CHEQUE, "
                                          "SPC, TECNICO, ATENDENTE, SALARIO, TIPO, CNPJ, IE, ISENTO, REGIME_TRIBUTARIO, RAZAO, "
                                          "FANTASIA, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, UF, CEP, CODMUN, FONE1, "
                                          "CELULAR1, EMAIL1, LIMITE, CLI, FORN, FUN, ADM, ATIVO, CCF, OBS) VALUES (:CODIGO, "
                                          ":EMPRESA, :CODIGO2, :CADASTRO, 'N', 'N', 'N', 'N', :SPC, 'N', 'N', 0, :TIPO, :CNPJ, "
                                          ":IE, :ISENTO, :REGIME, :RAZAO, :FANTASIA, :ENDERECO, :NUMERO, :COMPLEMENTO, :BAIRRO, "
                                          ":MUNICIPIO, :UF, :CEP, :CODMUN, :FONE1, :CELULAR1, :EMAIL1, :LIMITE, :CLI, :FORN, :FUN, "
                                          ":ADM, :ATIVO, :CCF, :OBS)")
                         : QStringLiteral("UPDATE PESSOA SET ") + colunas + spc + QStringLiteral(" WHERE CODIGO = :CODIGO"));
        q.Param(QStringLiteral("CODIGO")) = codigo;
        // These parameters exist only in the INSERT. An update therefore keeps the company, the
        // reference and the registration date the row already has. REFERENCIA starts out equal to
        // the code.
        if (nova) {
            q.Param(QStringLiteral("EMPRESA")) = d.idEmpresa;
            q.Param(QStringLiteral("CODIGO2")) = codigo;
            q.Param(QStringLiteral("CADASTRO")) = Relogio::Agora().date();
            q.Param(QStringLiteral("SPC")) = SN(p.Ccf);
        }
        q.Param(QStringLiteral("TIPO")) = p.Tipo;
        q.Param(QStringLiteral("CNPJ")) = p.Cnpj.trimmed().left(20);
        q.Param(QStringLiteral("IE")) = p.Ie.trimmed().left(20);
        q.Param(QStringLiteral("ISENTO")) = p.Isento;
        q.Param(QStringLiteral("REGIME")) = p.RegimeTributario;
        q.Param(QStringLiteral("RAZAO")) = p.Razao.trimmed().left(60);
        q.Param(QStringLiteral("FANTASIA")) = fantasia.left(50);
        q.Param(QStringLiteral("ENDERECO")) = p.Endereco.trimmed().left(50);
        q.Param(QStringLiteral("NUMERO")) = p.Numero.trimmed().left(10);
        q.Param(QStringLiteral("COMPLEMENTO")) = p.Complemento.trimmed().left(50);
        q.Param(QStringLiteral("BAIRRO")) = p.Bairro.trimmed().left(35);
        q.Param(QStringLiteral("MUNICIPIO")) = p.Municipio.trimmed().left(35);
        q.Param(QStringLiteral("UF")) = p.Uf.trimmed().toUpper().left(2);
        // Keeps the digits only: "01310-100" is stored as "01310100".
        q.Param(QStringLiteral("CEP")) = QString(p.Cep).remove(QRegularExpression(QStringLiteral("[^0-9]"))).left(8);
        q.Param(QStringLiteral("CODMUN")) = p.CodMun;
        q.Param(QStringLiteral("FONE1")) = p.Fone1.trimmed().left(14);
        q.Param(QStringLiteral("CELULAR1")) = p.Celular1.trimmed().left(14);
        q.Param(QStringLiteral("EMAIL1")) = p.Email1.trimmed().left(60);
        q.Param(QStringLiteral("LIMITE")) = QVariant::fromValue(p.Limite.Arredondado(2));
        q.Param(QStringLiteral("CLI")) = SN(p.Cliente);
        q.Param(QStringLiteral("FORN")) = SN(p.Fornecedor);
        // An employee is a person, never a company.
        q.Param(QStringLiteral("FUN")) = SN(p.Funcionario && p.Tipo != QString::fromUtf8("JURÍDICA"));
        q.Param(QStringLiteral("ADM")) = SN(p.Administradora);
        q.Param(QStringLiteral("ATIVO")) = SN(p.Ativo);
        q.Param(QStringLiteral("CCF")) = SN(p.Ccf);
        q.Param(QStringLiteral("OBS")) = p.Obs;
        q.Executar();
        GravarAdicionais(d, codigo, p);
    });
    // Reached only when the atomic write did not throw, so the caller's record never carries a
    // code that was not stored.
    p.Codigo = codigo;
    p.Fantasia = fantasia;
    LogInfo(QStringLiteral("Cadastros"), QStringLiteral("pessoa"), QStringLiteral("gravada %1").arg(codigo));
    PessoaGravada();
}

// The state is trimmed and upper-cased as GravarPessoa does with UF, so " sp" finds the cities of
// "SP". A state without cities gives an empty list.
QList<QPair<int, QString>> CidadesDoEstado(TDados& d, const QString& uf) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, DESCRICAO FROM CIDADE WHERE UF = :UF ORDER BY DESCRICAO"));
    q.Param(QStringLiteral("UF")) = uf.trimmed().toUpper();
    q.Abrir();
    QList<QPair<int, QString>> l;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) l.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed()});
    return l;
}
