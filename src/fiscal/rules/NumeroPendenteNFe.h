#pragma once
// NF-e numbers whose normal send got no answer. The note moves to a new
// number (issued in contingency) and the old number, with its key and signed
// XML, waits in NFE_NUMERO_PENDENTE until the authority says what became of
// it: authorised → cancelled (the contingency note documents the operation);
// already cancelled → recorded; unknown → voided; denied or too late → for a
// person. Only the current company's numbers are settled, under its own
// certificate, and each row is claimed before it is consulted so that two
// computers never settle one number twice.
#include <QString>

class TConexao;
class TDados;
class TComponenteNFe;

class TNumeroPendenteNFe {
public:
    static bool RegistrarERenumerar(TConexao& AConexao, int aFkNFe, int aEmpresa, const QString& aSerie, int aNumeroAntigo,
                                    const QString& aChaveAntiga, const QString& aXmlAntigo, int aNumeroNovo,
                                    const QString& aCnfNovo);
    // Rows of that situation ('P', 'I', 'C', 'X') of the company.
    static int Contar(TConexao& AConexao, const QString& aSituacao, int aEmpresa);
    // Settles the company's pending numbers; the number cancelled or voided
    // in this run, with one summary line per number that reached an outcome.
    // The company is the logged one (TDados.idEmpresa), whose certificate
    // the component carries.
    static int Resolver(TDados& ADados, TComponenteNFe* AACBr, const QString& aCnpjEmitente, QString& aResumo);
};
