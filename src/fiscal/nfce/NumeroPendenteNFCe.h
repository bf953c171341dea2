#pragma once
// Numbers of NFC-e whose sending got no answer. The note moves to a new
// number (issued in contingency) and the old number, with the key and XML
// signed for it, waits in NFCE_NUMERO_PENDENTE; from the end of each queue
// scan the resolver asks the authority what became of the old key: not
// found → the number is voided; authorised → cancelled by substitution by
// the contingency note; already cancelled → recorded; denied, too late or
// impossible → left for a person ("X"). Only the given company's numbers.
#include <QString>
#include <memory>

class TConexao;
class TClienteSefaz;
class TCertificadoA1;

struct TContextoPendentes {
    int empresa = 0;
    QString cnpjEmitente;
    int tpAmb = 2;
    std::shared_ptr<TClienteSefaz> cliente;
    std::shared_ptr<TCertificadoA1> certificado;
    QString pastaEsquemas;
    int idUsuario = 0;
};

class TNumeroPendenteNFCe {
public:
    static bool RegistrarERenumerar(TConexao& AConexao, int aFkMaster, int aFkVenda, int aEmpresa, const QString& aSerie,
                                    int aNumeroAntigo, const QString& aChaveAntiga, const QString& aXmlAntigo,
                                    int aNumeroNovo, const QString& aCnfNovo);
    static bool HaPendentes(TConexao& AConexao, int empresa);
    // How many numbers were settled ("I" or "C") in this run.
    static int Resolver(TConexao& AConexao, const TContextoPendentes& ctx);
    static int PrecisandoDeGente(TConexao& AConexao, int empresa);
};
