// Messages of the local client service (ckel, "urn:kelstream-client"), which hands the login session
// to the model plug-in. Part of the service definition imported by KelStream.h; input of soapcpp2.

/// The session the local client service hands out; also the answer element of ckel:GetDatosSesion.
class ckel__DatosSesion_Response
{
 public:
  int m_nSesionID;
  int m_nIDUsuario;
  xsd__string m_sUsuario;
  int m_nActionCheckin;
};

/// Request element ckel:GetDatosSesion (no parts), answered with ckel:DatosSesion-Response.
int ckel__GetDatosSesion(ckel__DatosSesion_Response &result);
