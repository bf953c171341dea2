// An order's checklist and extra fields, the approximate taxes of a service
// and what of the order is still to be billed.
#include "services/OSController.h"

#include "core/data/Formatacao.h"
#include "core/data/Segredos.h"
#include "core/log/Log.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "services/os/BancoOS.h"

#include <QRegularExpression>
#include <optional>

using namespace BancoOS;

namespace {
// Where every extra-field value is kept; SENHA_* values are kept there protected.
const QString kColunaValor = QStringLiteral("OS_CAMPO_VALOR.VALOR");

// The name alone decides, trimmed and in capitals, so " senha_x" counts too; the field's data type
// plays no part.
bool EhCampoDeSenha(const QString& nome) { return nome.trimmed().toUpper().startsWith(QLatin1String("SENHA_")); }

// An unknown field gives an empty name, which EhCampoDeSenha then takes as an ordinary field.
QString NomeDoCampo(TDados& d, int campo) {
    return TextoDe(Valor(d, QStringLiteral("SELECT NOME FROM OS_TIPO_CAMPO WHERE CODIGO = :C"), {{"C", campo}}));
}

// A number as the program reads it: digits 0-9 with a decimal comma, nothing
// else (no thousands points, no other scripts' digits).
std::optional<Decimal> LerNumeroComVirgula(const QString& texto) {
    // Up to 14 whole digits and 4 decimals, the same four places SalvarValorEAV rounds to. "12,5"
    // and "-3" pass; ",5" and "1.000,00" do not.
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]{1,14}(,[0-9]{1,4})?$"));
    if (!forma.match(texto).hasMatch()) return std::nullopt;
    return Decimal::Ler(texto);
}

// The comma form is tried first, and points become commas only when it fails. "12.50" is therefore
// read as 12,50, while "1.234,56" turns into "1,234,56", fails again and gives no number.
std::optional<Decimal> LerNumeroDoCampo(const QString& texto) {
    if (auto v = LerNumeroComVirgula(texto)) return v;
    // "1.234" typed with a point is read as 1,234.
    return LerNumeroComVirgula(QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// A day that does not exist, such as 31/2/2024, or a year outside 1900 to 2999 gives no date; the
// caller still keeps the typed text.
std::optional<QDate> LerDataDoCampo(const QString& texto) {
    const QDate data = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
    if (!data.isValid() || data.year() < 1900 || data.year() > 2999) return std::nullopt;
    return data;
}

// The parts' state of the linked NF-e counts as billed ("2" authorised, "7").
bool NFeFaturada(const QString& situacao) { return situacao == QLatin1String("2") || situacao == QLatin1String("7"); }
}  // namespace

// Creates an empty answer for each active item in the active templates of the order's type, type 1
// when the order has none. Items that already have an answer row are left out by the NOT EXISTS,
// so calling it again adds only what is still lacking; the result is the number of rows added.
int TOSController::CarregarChecklistNaOS(TDados& d, int aOS) {
    if (aOS <= 0) return 0;
    TConsulta q = Ler(d,
                      QStringLiteral("SELECT I.CODIGO FROM OS_CHECKLIST_TEMPLATE_ITEM I JOIN OS_CHECKLIST_TEMPLATE T ON T.CODIGO "
                                     "= I.FK_TEMPLATE JOIN OS_MASTER M ON M.CODIGO = :OS AND T.FK_OS_TIPO = "
                                     "COALESCE(M.FK_OS_TIPO,1) WHERE COALESCE(T.ATIVO,'S') = 'S' AND COALESCE(I.ATIVO,'S') = "
                                     "'S' AND NOT EXISTS(SELECT 1 FROM OS_CHECKLIST_RESP R WHERE R.FK_OS = :OS2 AND "
                                     "R.FK_TEMPLATE_ITEM = I.CODIGO) ORDER BY I.ORDEM, I.CODIGO"),
                      {{"OS", aOS}, {"OS2", aOS}});
    int criadas = 0;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const int codigo = d.Numerador(QStringLiteral("OS_CHECKLIST_RESP"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("INSERT INTO OS_CHECKLIST_RESP (CODIGO, FK_OS, FK_TEMPLATE_ITEM, DATA_HORA, FK_USUARIO) "
                                "VALUES (:C, :OS, :IT, CURRENT_TIMESTAMP, :U)"),
                 {{"C", codigo}, {"OS", aOS}, {"IT", q.Campo(0).ComoInteiro()}, {"U", d.idUsuario}});
        ++criadas;
    }
    return criadas;
}

// Keeps one value per order and field by updating the row when it exists. The text goes to VALOR,
// and a number (type N) or a date (type D) also to its own column. Text that cannot be read as its
// type is still saved, with the typed column null. An empty text overwrites the old value rather
// than deleting the row.
void TOSController::SalvarValorEAV(TDados& d, int aOS, int aCampo, const QString& aTipoDado, const QString& aValorTexto) {
    if (aOS <= 0 || aCampo <= 0) return;
    const QString texto = aValorTexto.trimmed();
    const QString tipo = aTipoDado.trimmed().toUpper();
    std::optional<Decimal> numero;
    std::optional<QDate> data;
    if (!texto.isEmpty() && tipo == QLatin1String("N")) numero = LerNumeroDoCampo(texto);
    if (!texto.isEmpty() && tipo == QLatin1String("D")) data = LerDataDoCampo(texto);
    const QString nome = NomeDoCampo(d, aCampo);
    // Ordinary text is cut at 200 characters. A password not yet in its stored form is measured
    // against the same 200 once protected, and refused instead of cut.
    QString valor = texto.left(200);
    if (EhCampoDeSenha(nome) && !texto.isEmpty()) {
        // A customer's password never lies in the database in clear; cutting
        // it would keep a password that is not the customer's.
        if (!EstaNaFormaGuardada(texto) && TamanhoDoSegredoProtegido(texto) > 200)
            throw Excecao(QString::fromUtf8("O valor do campo %1 é longo demais para ser guardado protegido. Nada foi gravado.")
                              .arg(nome));
        // ValorEAV hands the same column constant to the reading side; keep the two calls alike.
        valor = SegredoParaGravar(texto, kColunaValor);
    }
    const QVariant existente =
        Valor(d, QStringLiteral("SELECT CODIGO FROM OS_CAMPO_VALOR WHERE FK_OS = :OS AND FK_TIPO_OS_CAMPO = :C"),
              {{"OS", aOS}, {"C", aCampo}});
    const QVariant vn = numero ? Dec(numero->Arredondado(4)) : QVariant();
    const QVariant vd = data ? QVariant(*data) : QVariant();
    // Valor returns its default, an invalid QVariant, when there is no row, so this means the
    // field has no value yet for the order.
    if (!existente.isValid()) {
        const int codigo = d.Numerador(QStringLiteral("OS_CAMPO_VALOR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("INSERT INTO OS_CAMPO_VALOR (CODIGO, FK_OS, FK_TIPO_OS_CAMPO, VALOR, VALOR_NUM, VALOR_DATA) "
                                "VALUES (:COD, :OS, :C, :V, :VN, :VD)"),
                 {{"COD", codigo}, {"OS", aOS}, {"C", aCampo}, {"V", valor}, {"VN", vn}, {"VD", vd}});
    } else {
        Executar(d, QStringLiteral("UPDATE OS_CAMPO_VALOR SET VALOR = :V, VALOR_NUM = :VN, VALOR_DATA = :VD WHERE CODIGO = :COD"),
                 {{"V", valor}, {"VN", vn}, {"VD", vd}, {"COD", InteiroDe(existente)}});
    }
}

// The field's present name, not the stored text, decides whether the value goes through the secret
// reader. Renaming a field into or out of the SENHA_ prefix therefore changes how its existing
// rows are read.
QString TOSController::ValorEAV(TDados& d, int aOS, int aCampo) {
    const QString valor =
        TCampo::ComoTexto(Valor(d, QStringLiteral("SELECT VALOR FROM OS_CAMPO_VALOR WHERE FK_OS = :OS AND FK_TIPO_OS_CAMPO = :C"),
                                {{"OS", aOS}, {"C", aCampo}}));
    if (!EhCampoDeSenha(NomeDoCampo(d, aCampo))) return valor;
    return LerSegredoOuVazio(valor, kColunaValor, kAreaOS);
}

// Finds the approximate federal, state and municipal figures by NBS code or by LC 116 code. The
// result is true only when at least one of them is above zero; no code, no row or a failed read
// leaves all three at zero.
bool TOSController::TributoAproximadoServico(TDados& d, const QString& aNbs, const QString& aLC116, Decimal& oFed,
                                             Decimal& oEst, Decimal& oMun) {
    oFed = oEst = oMun = Decimal();
    const QString nbs = SoAlfanumericoMaiusculo(aNbs);
    QString lc = SoAlfanumericoMaiusculo(aLC116);
    // An odd length is taken as a lost leading zero, and only the first four characters count:
    // "7.02" becomes "702" and then "0702", while "07.02.01" becomes "070201" and is cut to
    // "0702".
    if (lc.size() % 2 == 1) lc.prepend(QLatin1Char('0'));
    lc = lc.left(4);
    if (nbs.isEmpty() && lc.isEmpty()) return false;
    try {
        // Sorting by TIPO puts '1' before '2', so with FIRST 1 an NBS match wins over an LC 116
        // match when both exist.
        TConsulta q = Ler(d,
                          QStringLiteral("SELECT FIRST 1 NACIONALFEDERAL, ESTADUAL, MUNICIPAL FROM IBPT WHERE (TRIM(TIPO) = '1' "
                                         "AND CODIGO = :NBS) OR (TRIM(TIPO) = '2' AND CODIGO = :LC) ORDER BY TRIM(TIPO)"),
                          {{"NBS", nbs}, {"LC", lc}});
        if (q.Vazia()) return false;
        oFed = TextoParaDecimal(q.Campo(0).ComoTexto());
        oEst = TextoParaDecimal(q.Campo(1).ComoTexto());
        oMun = TextoParaDecimal(q.Campo(2).ComoTexto());
        return oFed > Decimal() || oEst > Decimal() || oMun > Decimal();
    } catch (const std::exception& e) {
        // The failure may come after some figures were already set, so all are cleared again. It
        // is logged as a warning and not passed on: the caller simply goes on without the figures.
        oFed = oEst = oMun = Decimal();
        LogAviso(QStringLiteral("NFSe"), QStringLiteral("tributo aproximado nao lido da tabela IBPT"),
                 QStringLiteral("NBS ") + nbs + QStringLiteral(" | LC 116 ") + lc + QStringLiteral(" | ") + MensagemDaExcecao(e));
        return false;
    }
}

// Both flags start true and only an explicit 'N' turns one off. A missing order, a missing type or
// a null flag therefore counts as billed by both notes.
void TOSController::FlagsFaturamentoTipo(TDados& d, int aOS, bool& oNFe, bool& oNFSe) {
    oNFe = oNFSe = true;
    TConsulta q = Ler(d,
                      QStringLiteral("SELECT COALESCE(T.FATURA_NFE,'S'), COALESCE(T.FATURA_NFSE,'S') FROM OS_MASTER M LEFT JOIN "
                                     "OS_TIPO T ON T.CODIGO = COALESCE(M.FK_OS_TIPO,1) WHERE M.CODIGO = :OS"),
                      {{"OS", aOS}});
    if (q.Vazia()) return;
    oNFe = q.Campo(0).ComoTexto().trimmed() != QLatin1String("N");
    oNFSe = q.Campo(1).ComoTexto().trimmed() != QLatin1String("N");
}

// The join leaves out items whose product no longer exists, and items with zero or negative
// quantity do not count either.
bool TOSController::OSTemItensNFe(TDados& d, int aOS) {
    return InteiroDe(Valor(d,
                           QStringLiteral("select count(*) QTD from OS_DETALHE D join PRODUTO P on P.CODIGO = D.FK_PRODUTO "
                                          "where D.FK_OS_MASTER = :OS and D.TIPO in ('P', 'M') and D.QTD > 0"),
                           {{"OS", aOS}}, 0)) > 0;
}

// Works item by item: a service is settled once an NFS-e in situation '1' or '2' lists it. One
// listed only in notes of another situation still counts as pending.
int TOSController::ServicosPendentesNFSe(TDados& d, int aOS) {
    return InteiroDe(Valor(d,
                           QStringLiteral("select count(*) from OS_DETALHE D where D.FK_OS_MASTER = :OS and D.TIPO = 'S' and "
                                          "D.QTD > 0 and not exists(select 1 from NFSE_DETALHE ND join NFSE_MASTER NM on "
                                          "NM.CODIGO = ND.FK_NFSE where ND.FK_OS_DETALHE = D.CODIGO and TRIM(NM.SITUACAO) in "
                                          "('1','2'))"),
                           {{"OS", aOS}}, 0));
}

bool TOSController::FaturamentoPendente(TDados& d, int aOS) {
    bool nfe = true, nfse = true;
    FlagsFaturamentoTipo(d, aOS, nfe, nfse);
    if (nfe && OSTemItensNFe(d, aOS)) {
        int nota = 0, numero = 0;
        // NF-e states that leave the parts still to bill. A state not listed here does not hold
        // the order as pending on their account.
        static const QStringList pendentes = {QStringLiteral("X"), QStringLiteral("0"), QStringLiteral("1"),
                                              QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("6")};
        if (pendentes.contains(SituacaoNFeDaOS(d, aOS, nota, numero))) return true;
    }
    return nfse && ServicosPendentesNFSe(d, aOS) > 0;
}

// Not the plain opposite of FaturamentoPendente. With a linked NF-e the parts need a state
// NFeFaturada accepts, so a state in neither list, such as "4", makes the order neither pending by
// its parts nor complete.
bool TOSController::FaturamentoCompleto(TDados& d, int aOS) {
    bool nfe = true, nfse = true;
    FlagsFaturamentoTipo(d, aOS, nfe, nfse);
    // Parts and services both start as done, so a kind the order's type does not bill never holds
    // the order back.
    bool pecas = true;
    if (nfe) {
        const int vinculada = InteiroDe(Valor(d, QStringLiteral("select coalesce(FK_NFE,0) from OS_MASTER where CODIGO = :OS"),
                                              {{"OS", aOS}}, 0));
        // Without a linked NF-e the parts are done only if there are none to bill; with one, its
        // state alone decides and the items are not counted.
        if (vinculada <= 0) {
            pecas = !OSTemItensNFe(d, aOS);
        } else {
            int nota = 0, numero = 0;
            pecas = NFeFaturada(SituacaoNFeDaOS(d, aOS, nota, numero));
        }
    }
    bool servicos = true;
    if (nfse) {
        const bool temServico =
            InteiroDe(Valor(d, QStringLiteral("select count(*) from OS_DETALHE where FK_OS_MASTER = :OS and TIPO = 'S' and QTD > 0"),
                            {{"OS", aOS}}, 0)) > 0;
        servicos = !(temServico && ServicosPendentesNFSe(d, aOS) > 0);
    }
    return pecas && servicos;
}
